/*
 * Holds the journal that recorders write to and notes, when the quit callback arrives, whether the
 * engine already reports that it is quitting.
 */
#include "tests/engine/core/recorder.h"

#include "engine/core/engine.h"

namespace core_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void Recorder::OnApplicationQuit() {
  Note(engine::Engine::IsQuitting() ? "Quit(quitting)" : "Quit(not quitting)");
}

}  // namespace core_test

ENGINE_REGISTER_TYPE(core_test::Recorder, "Test.Recorder")
ENGINE_REGISTER_TYPE(core_test::Quiet, "Test.Quiet")
