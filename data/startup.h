// Startup: the first scene's start-up step until the gameplay controller exists. It waits for
// the balance table, starts the saving of the progress (the slot files in the data directory
// and, when the game server is configured, the player's account there) and waits until the
// local copy is loaded and merged.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace Data {

class Startup : public engine::Behaviour {
  ENGINE_TYPE(Startup, engine::Behaviour)
 public:
  void Start() override;
  /// True once the progress is ready (or missing, which the singletons log).
  bool IsDone() const { return done_; }

 private:
  engine::Routine Run();

  bool done_ = false;
};

}  // namespace Data
