// SystemInfo: what the device is, for reports a player sends to support: memory, processor,
// operating system, model and name, and the graphics device when a renderer is open. Read from
// the system once (Linux: /proc, /sys and uname) and kept; the render back-end reports the GL
// renderer when it opens one. A value the system does not tell is 0 or empty.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct SystemInfoValues {
  int32_t graphicsMemorySize = 0;  ///< MB; 0 when the driver does not tell.
  int32_t processorFrequency = 0;  ///< MHz, the fastest core's highest.
  int32_t systemMemorySize = 0;    ///< MB.
  int32_t processorCount = 0;
  std::string operatingSystem;     ///< "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm) 64bit".
  std::string deviceModel;         ///< The machine's vendor and product, else its architecture.
  std::string deviceName;          ///< The host name.
  std::string graphicsDeviceName;  ///< The GL renderer; empty while none is open.
};

class SystemInfo {
 public:
  static int32_t graphicsMemorySize();
  static int32_t processorFrequency();
  static int32_t systemMemorySize();
  static int32_t processorCount();
  static std::string operatingSystem();
  static std::string deviceModel();
  static std::string deviceName();
  static std::string graphicsDeviceName();
  /// Every value at once.
  static SystemInfoValues Values();

  /// For the render back-end: the GL renderer it opened and its memory in MB (0: not told);
  /// an empty name when it closes.
  static void SetGraphicsDevice(std::string name, int32_t memoryMb);
};

}  // namespace engine
