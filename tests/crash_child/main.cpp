// The crash child: saves the progress in a loop until it is killed. Each pass changes the
// slots through the facade, writes them with LocalMediator::SaveNow and then acknowledges the
// pass by writing "N\n" to stdout, so that the test knows which passes were durable before it
// killed the process. It first loads the slot files and continues from the newest pass they
// hold, so that a test can check that a restart sees exactly what was saved.
//
// Usage: progress_crash_child <content root> <slots directory>
// Exits 2 on bad usage, 3 when the files could not be loaded, 4 when they do not hold whole
// passes, 5 when a save failed; otherwise runs until killed (or its parent dies).
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "data/progress/local_mediator.h"
#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/time/clock.h"
#include "tests/crash_child/save_pass.h"

namespace {

using Data::Progress;
using testing_support::SavePass;

bool Acknowledge(int32_t pass) {
  const std::string line = std::to_string(pass) + "\n";
  return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::shared_ptr<Progress::State> LoadSlots(engine::Engine& engine,
                                           Data::progress::LocalMediator& mediator) {
  engine::Task<std::shared_ptr<Progress::State>> load = mediator.Load();
  for (int frame = 0; !load.IsCompleted() && frame < 100000; ++frame) {
    engine.Step(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  if (!load.IsCompletedSuccessfully()) return nullptr;
  return load.Result();
}

// The newest pass the loaded files hold, 0 for none; nothing when a slot holds no whole pass.
std::optional<int32_t> NewestPass(const Progress::State& state) {
  if (state.IsFreshInstall()) return 0;
  int32_t newest = 0;
  for (const std::string& slot : SavePass::SlotNames()) {
    const std::optional<int32_t> pass = SavePass::Decode(state, slot);
    if (!pass) {
      std::cerr << "crash child: slot " << slot << " holds no whole pass\n";
      return std::nullopt;
    }
    newest = std::max(newest, *pass);
  }
  return newest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: progress_crash_child <content root> <slots directory>\n";
    return 2;
  }
  // A test that dies must not leave a child saving forever.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);

  engine::Engine::Options options;
  options.contentRoot = argv[1];
  engine::Engine engine(std::make_unique<engine::ManualClock>(), options);
  Progress* progress = Progress::Instance();
  if (!progress) {
    std::cerr << "crash child: no progress asset under " << argv[1] << "\n";
    return 3;
  }
  Data::progress::LocalMediator mediator(argv[2], *progress);

  std::shared_ptr<Progress::State> loaded = LoadSlots(engine, mediator);
  if (!loaded || !loaded->UnreadableSlots().empty()) {
    std::cerr << "crash child: the slot files could not be loaded\n";
    return 3;
  }
  const std::optional<int32_t> newest = NewestPass(*loaded);
  if (!newest) return 4;
  progress->SetCurrentState(loaded);

  bool failed = false;
  progress->OnError.AddListener([&failed](Progress::ErrorType) { failed = true; });
  const int32_t first = *newest + 1;
  for (int32_t pass = first;; ++pass) {
    SavePass::Apply(*progress, pass, first);
    mediator.SaveNow(progress->CurrentStateShared());
    for (const auto& [name, slot] : *progress->CurrentState())
      failed = failed || slot->IsDirty(mediator.DirtyBitIndex());
    if (failed) {
      std::cerr << "crash child: pass " << pass << " was not saved\n";
      return 5;
    }
    if (!Acknowledge(pass)) return 5;
  }
}
