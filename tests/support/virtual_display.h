// VirtualDisplay: an X server of our own (Xvfb), so that the window path runs where no display
// exists. It picks a free display number itself and says which through -displayfd; its screen
// is kept in `dir`/Xvfb_screen0 (an XWD image), so a test sees the pixels a player would. The
// server is stopped when this goes, or earlier by Kill (a display that goes away under the
// game).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/image.h"

namespace testing_support {

class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::filesystem::path& dir, int width = 800, int height = 1000);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// ":N", or empty when no X server could be started.
  const std::string& display() const { return display_; }
  /// What the screen shows now (empty if it cannot be read): the XWD file's big-endian header,
  /// its colour table, then 32-bit pixels in the byte order the header names.
  engine::Image Screen() const;
  /// Ends the server at once (SIGKILL), as a crash of the X server would.
  void Kill();

 private:
  std::filesystem::path dir_;
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace testing_support
