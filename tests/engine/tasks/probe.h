// Probe: a behaviour that notes its Update and LateUpdate in the journal, so that the lines
// noted between them show a continuation ran in the frame's routine phase.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace tasks_test {

class Probe : public engine::Behaviour {
  ENGINE_TYPE(Probe, engine::Behaviour)
 public:
  /// Runs in Update, after the note.
  std::function<void()> onUpdate;

  void Update() override;
  void LateUpdate() override;
};

}  // namespace tasks_test
