// Startup: the first scene's start-up step until the gameplay controller exists. It loads the
// balance table and waits, one frame at a time, until the table is ready.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace Data {

class Startup : public engine::Behaviour {
  ENGINE_TYPE(Startup, engine::Behaviour)
 public:
  void Start() override;
  /// True once the balance table is ready (or missing, which the singleton logs).
  bool IsDone() const { return done_; }

 private:
  engine::Routine Run();

  bool done_ = false;
};

}  // namespace Data
