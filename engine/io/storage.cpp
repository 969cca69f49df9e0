#include "engine/io/storage.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/io/prefs.h"
#include "engine/io/secure_store.h"
#include "engine/log/log.h"
#include "engine/tasks/worker_pool.h"

namespace engine {
namespace {

struct StorageService {
  std::filesystem::path directory;
  std::unique_ptr<engine::Prefs> prefs;
  std::unique_ptr<engine::SecureStore> secure;
};

StorageService& ServiceOf(Engine& engine) {
  return engine.Service<StorageService>([] { return std::make_shared<StorageService>(); });
}

// Ends the process because callers need a reference and there is nothing to refer to.
Engine& Running() {
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Error("Storage was used without a running engine.");
    std::abort();
  }
  return *engine;
}

}  // namespace

void Storage::SetDataDirectory(Engine& engine, std::filesystem::path directory) {
  StorageService& service = ServiceOf(engine);
  // Stores that are already open keep the path they were built with.
  if (service.prefs || service.secure)
    Log::Warning(
        "The data directory was set after storage was opened; it applies from the next run.");
  service.directory = std::move(directory);
}

const std::filesystem::path& Storage::DataDirectory() {
  // Gives the function something to refer to when no engine runs.
  static const std::filesystem::path none;
  Engine* engine = Engine::Current();
  return engine ? ServiceOf(*engine).directory : none;
}

Prefs& Storage::Prefs() {
  Engine& engine = Running();
  StorageService& service = ServiceOf(engine);
  if (!service.prefs) {
    service.prefs = std::make_unique<engine::Prefs>(service.directory);
    engine::Prefs* prefs = service.prefs.get();
    // The frame never waits for the disk; pause and quit still write at once.
    prefs->WriteInBackground(WorkerPool::Shared());
    // Registered only when the store is created, so repeated calls add no second hook. The hooks
    // keep a raw pointer: service.prefs must not be replaced while they can run.
    engine.AddFrameHook([prefs, &engine] { prefs->SaveIfDue(engine.realtimeSinceStartup()); });
    engine.AddApplicationListener([prefs](bool paused, bool quitting) {
      if ((paused || quitting) && prefs->Dirty()) prefs->Save();
    });
  }
  return *service.prefs;
}

SecureStore& Storage::Secure() {
  Engine& engine = Running();
  StorageService& service = ServiceOf(engine);
  if (!service.secure) {
    service.secure = std::make_unique<engine::SecureStore>(service.directory);
    engine::SecureStore* secure = service.secure.get();
    // As the prefs: a refreshed session token is written by a worker, pause and quit at once.
    secure->WriteInBackground(WorkerPool::Shared());
    engine.AddFrameHook([secure] { secure->Poll(); });
    engine.AddApplicationListener([secure](bool paused, bool quitting) {
      if (paused || quitting) secure->Flush();
    });
  }
  return *service.secure;
}

}  // namespace engine
