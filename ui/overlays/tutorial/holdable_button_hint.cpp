#include "ui/overlays/tutorial/holdable_button_hint.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/message_modal.h"

ENGINE_REGISTER_TYPE(UI::Tutorials::HoldableButtonHint, "UI.Tutorials.HoldableButtonHint")

namespace UI::Tutorials {

void HoldableButtonHint::Start() {
  if (auto* button = gameObject().GetComponent<Common::UI::HoldableButton>())
    button->OnHold.AddListener(*this, [this](bool held) {
      if (!held) OnRelease();
    });
}

void HoldableButtonHint::OnRelease() {
  tapsCount += 1.0f;
  if (tapsCount > static_cast<float>(tapsThreshold)) {
    tapsCount = 0.0f;
    relaxRatio *= 0.618034f;
    Modals::MessageModal::Show(messageTitleId, {});
  }
  if (!IsRunning(relaxRoutine) && gameObject().activeInHierarchy())
    relaxRoutine = StartCoroutine(Relax());
}

engine::Routine HoldableButtonHint::Relax() {
  const float relax = relaxDuration * relaxRatio;
  while (std::fabs(tapsCount) > 0.5f) {
    const float sign = tapsCount > 0.0f ? 1.0f : -1.0f;
    tapsCount -= engine::Time::deltaTime() * sign * static_cast<float>(tapsThreshold) / relax;
    co_await engine::NextFrame{};
  }
}

}  // namespace UI::Tutorials
