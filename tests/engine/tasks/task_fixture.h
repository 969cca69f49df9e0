// TaskFixture: an engine on a manual clock with one started Probe and an empty journal.
#pragma once

#include <thread>

#include "tests/engine/tasks/journal.h"
#include "tests/engine/tasks/probe.h"
#include "tests/support/engine_fixture.h"

namespace tasks_test {

class TaskFixture : public testing_support::EngineFixture {
 protected:
  TaskFixture();
  ~TaskFixture() override;

  Probe& probe() { return *probe_; }
  std::thread::id mainThread() const { return mainThread_; }

 private:
  Probe* probe_ = nullptr;
  std::thread::id mainThread_ = std::this_thread::get_id();
};

}  // namespace tasks_test
