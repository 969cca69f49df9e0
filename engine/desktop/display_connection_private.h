// Hearing that the X connection broke. Xlib's default ends the process with exit(1) from inside
// whichever call met the broken connection, so nothing is saved. Here the display calls of the
// frame (event polling, the swap) are made through CallDisplay, which comes back with false
// when the connection broke during the call; from then on nothing is sent to the display, and
// the window asks the game to quit. Kept apart from the window because Xlib's macros (None,
// Bool, ...) clash with engine names.
#pragma once

struct SDL_Window;

namespace engine {

/// Installs the handlers on the window's display when it is an X11 one.
void WatchDisplayConnection(SDL_Window* window);
/// True once the connection to the display broke.
bool DisplayConnectionLost();
/// Runs `call(data)`, a plain call into SDL (C code only: it may be left by a jump, so nothing
/// with a destructor may be under way in it). False when the connection broke before or during
/// it.
bool CallDisplay(void (*call)(void*), void* data);
/// A round trip to the display through CallDisplay: false when the connection is gone. The
/// drawing asks it first, because Mesa's first draw of a frame asks the display for the window's
/// size outside any guard, and a dead connection answers it with garbage that crashes the
/// rasteriser; what stays open is the moment between this round trip and Mesa's own.
bool ConfirmDisplay();

}  // namespace engine
