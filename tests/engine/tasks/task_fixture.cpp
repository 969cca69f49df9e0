#include "tests/engine/tasks/task_fixture.h"

#include "engine/core/game_object.h"

namespace tasks_test {

TaskFixture::TaskFixture() {
  SetJournalMainThread();
  MainScene();
  probe_ = engine::GameObject::Create("Probe").AddComponent<Probe>();
  StepFrames(1);  // past Start: from now on every frame notes Update, then LateUpdate
  TakeJournal();
}

TaskFixture::~TaskFixture() {
  TakeJournal();
}

}  // namespace tasks_test
