// OfflineWarningIndicator: shows (through its animator's "IsOnline") whether the pending offline
// income has been verified against the synchronised clock, and opens the offline bonus window
// once verified income waits. The window is reached through `ShowOfflineBonusModal`, which the
// windows connect.
#pragma once

#include <functional>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/income/income_controller.h"

namespace UI {

class OfflineWarningIndicator : public engine::Behaviour,
                                public Common::IDependOnInit<Gameplay::IncomeController> {
  ENGINE_TYPE(OfflineWarningIndicator, engine::Behaviour)

 public:
  /// Opens the offline bonus window.
  inline static std::function<void()> ShowOfflineBonusModal;

  static void Describe(engine::TypeBuilder<OfflineWarningIndicator>& t) {
    t.Method("Interact", &OfflineWarningIndicator::Interact);
  }

  bool IsOnline() const;
  /// Writes the animator's "IsOnline" only when it changes.
  void SetIsOnline(bool value);
  void Interact();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void Apply(const Gameplay::IncomeController::OfflineIncomeInfo& info);
  void ApplyCurrent();

  engine::Ref<engine::Animator> animator_;
};

}  // namespace UI
