// Storage: the running engine's data directory, preferences and secure store. The data
// directory is set once at boot (by the app from --data-dir, or by a test); preferences are
// saved a second after a change, on pause and on quit.
#pragma once

#include <filesystem>

namespace engine {

class Engine;
class Prefs;
class SecureStore;

class Storage {
 public:
  /// Sets where the engine keeps its files; before the first use of Prefs or Secure.
  static void SetDataDirectory(Engine& engine, std::filesystem::path directory);
  /// The running engine's data directory (empty when none was set).
  static const std::filesystem::path& DataDirectory();
  /// The running engine's preferences; there must be a running engine.
  static engine::Prefs& Prefs();
  static engine::SecureStore& Secure();
};

}  // namespace engine
