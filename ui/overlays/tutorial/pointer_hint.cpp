#include "ui/overlays/tutorial/pointer_hint.h"

#include "engine/animation/animation_state.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "ui/overlays/tutorial/hint_canvas.h"

ENGINE_REGISTER_TYPE(UI::Tutorials::PointerHint, "UI.Tutorials.PointerHint")

namespace UI::Tutorials {

void PointerHint::Awake() {
  animation = gameObject().GetComponent<engine::Animation>();
  SortAboveRootCanvas(gameObject());
  engine::Animation* player = animation.Get();
  if (!player) return;
  for (const auto& state : player->states()) {
    const std::string& name = state->name();
    const std::string lower = Common::UnicodeText::ToLower(name);
    if (lower.find("tap") != std::string::npos)
      tapAnimationName = name;
    else if (lower.find("press") != std::string::npos)
      pressAnimationName = name;
    else
      engine::Log::Warning("Unknown hint gesture animation " + name);
  }
}

void PointerHint::OnEnable() {
  if (!lastAnimation.empty()) Play(lastAnimation);
}

void PointerHint::ShowTap() {
  Play(tapAnimationName);
}

void PointerHint::ShowPress() {
  Play(pressAnimationName);
}

void PointerHint::Play(const std::string& name) {
  lastAnimation = name;
  if (engine::Animation* player = animation.Get(); player && !name.empty()) player->Play(name);
}

}  // namespace UI::Tutorials
