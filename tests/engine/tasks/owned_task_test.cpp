// Tasks and posted calls bound to an owner: nothing of theirs runs once the owner is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_completion_source.h"
#include "tests/engine/tasks/task_fixture.h"

namespace tasks_test {
namespace {

using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts its live locals, so a test sees the frame destroyed.
struct Local {
  explicit Local(std::shared_ptr<int> live) : live_(std::move(live)) { ++*live_; }
  ~Local() { --*live_; }
  std::shared_ptr<int> live_;
};

class Owner : public engine::Behaviour {
  ENGINE_TYPE(Owner, engine::Behaviour)
 public:
  std::string name = "owner";

  // A member coroutine: bound to this object, so it may use its members after each await.
  Task<int> AddTo(Task<int> source, std::shared_ptr<int> live) {
    Local local(live);
    const int value = co_await source;
    Note(name + " got " + std::to_string(value));
    co_return value + 1;
  }
};

Task<int> BoundTo(engine::TaskOwner, Task<int> source) {
  const int value = co_await source;
  Note("bound got " + std::to_string(value));
  co_return value;
}

Task<std::string> Await(Task<int> inner) {
  try {
    co_return std::to_string(co_await inner);
  } catch (const engine::TaskCanceled&) {
    co_return "canceled";
  }
}

class OwnedTaskTest : public TaskFixture {
 protected:
  Owner& MakeOwner() { return *engine::GameObject::Create("Owner").AddComponent<Owner>(); }
};

TEST_F(OwnedTaskTest, MemberCoroutineResumesWhileItsObjectLives) {
  Owner& owner = MakeOwner();
  TaskCompletionSource<int> source;
  auto live = std::make_shared<int>(0);
  Task<int> task = owner.AddTo(source.GetTask(), live);
  source.SetResult(4);
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "owner got 4", "LateUpdate"));
  EXPECT_EQ(task.Result(), 5);
  EXPECT_EQ(*live, 0);
}

TEST_F(OwnedTaskTest, MemberCoroutineOfAFreedObjectNeverResumesAndEndsCanceled) {
  Owner& owner = MakeOwner();
  TaskCompletionSource<int> source;
  auto live = std::make_shared<int>(0);
  Task<int> task = owner.AddTo(source.GetTask(), live);
  Task<std::string> awaiter = Await(task);
  EXPECT_EQ(*live, 1);
  engine::Object::Destroy(&owner.gameObject());
  StepFrames(1);  // freed at the end of this frame
  source.SetResult(4);
  StepFrames(1);
  // The body never ran past its await (it would have read a freed member), its locals were
  // destroyed, and whoever awaits it learns it was canceled.
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "LateUpdate", "Update", "LateUpdate"));
  EXPECT_EQ(*live, 0);
  EXPECT_EQ(task.Status(), TaskStatus::Canceled);
  EXPECT_EQ(awaiter.Result(), "canceled");
}

TEST_F(OwnedTaskTest, ATaskOwnerArgumentBindsAnyCoroutine) {
  Owner& kept = MakeOwner();
  Owner& freed = MakeOwner();
  TaskCompletionSource<int> source;
  Task<int> alive = BoundTo(engine::TaskOwner(kept), source.GetTask());
  Task<int> dropped = BoundTo(engine::TaskOwner(freed), source.GetTask());
  engine::Object::DestroyImmediate(&freed.gameObject());
  source.SetResult(7);
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "bound got 7", "LateUpdate"));
  EXPECT_EQ(alive.Result(), 7);
  EXPECT_EQ(dropped.Status(), TaskStatus::Canceled);
}

TEST_F(OwnedTaskTest, PostedCallsOfAFreedOwnerAreDropped) {
  Owner& kept = MakeOwner();
  Owner& freed = MakeOwner();
  Engine().PostToMainThread(kept, [] { Note("kept"); });
  Engine().PostToMainThread(freed, [] { Note("freed"); });
  Engine().PostToMainThread([] { Note("unowned"); });
  engine::Object::DestroyImmediate(&freed.gameObject());
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "kept", "unowned", "LateUpdate"));
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "LateUpdate"));
}

}  // namespace
}  // namespace tasks_test

ENGINE_REGISTER_TYPE(tasks_test::Owner, "TasksTest.Owner")
