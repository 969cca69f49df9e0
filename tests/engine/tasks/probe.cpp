/*
 * Notes each frame callback in the journal; Update then calls its hook if one is set.
 */
#include "tests/engine/tasks/probe.h"

#include "tests/engine/tasks/journal.h"

namespace tasks_test {

void Probe::Update() {
  Note("Update");
  if (onUpdate) onUpdate();
}

void Probe::LateUpdate() {
  Note("LateUpdate");
}

}  // namespace tasks_test

ENGINE_REGISTER_TYPE(tasks_test::Probe, "TasksTest.Probe")
