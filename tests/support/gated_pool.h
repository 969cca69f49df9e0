// GatedPool: a one-thread worker pool that runs nothing until the test opens its gate, so a
// test can hold a background write back while the main thread goes on.
#pragma once

#include <future>

#include "engine/tasks/worker_pool.h"

namespace testing_support {

struct GatedPool {
  GatedPool() {
    pool.Submit([gate = opened.get_future().share()] { gate.wait(); });
  }
  ~GatedPool() { Open(); }
  void Open() {
    if (!isOpen) opened.set_value();
    isOpen = true;
    pool.WaitIdle();
  }
  engine::WorkerPool pool{1};
  std::promise<void> opened;
  bool isOpen = false;
};

}  // namespace testing_support
