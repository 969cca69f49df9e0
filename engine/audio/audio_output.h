// AudioOutput: where the running engine's sound goes. Nothing is opened by default: headless
// runs and tests never touch a sound card. The window opens the default device (a machine
// without one logs a line and stays silent); tests and tools open the loopback device, which
// mixes only when asked to render, into memory.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class AudioOutput {
 public:
  AudioOutput() = delete;

  enum class Kind { None, Device, Loopback };

  /// False (with one log line) when there is no device to play through.
  static bool OpenDefaultDevice();
  /// Stereo float output at `frequency`; false when OpenAL lacks the loopback extension.
  static bool OpenLoopback(int32_t frequency = 48000);
  static void Close();
  static Kind kind();
  static int32_t frequency();
  /// Loopback only: mixes the next `frames` sample frames (stereo, interleaved); empty for other
  /// kinds. The sources are first brought up to date with their groups.
  static std::vector<float> Render(int32_t frames);
  /// The listener's volume over everything that plays, 0 to 1 (1 by default).
  static float masterVolume();
  static void SetMasterVolume(float volume);
};

}  // namespace engine
