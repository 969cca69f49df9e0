#include "ui/hud/widgets/sprites_toggler.h"

ENGINE_REGISTER_TYPE(UI::SpritesToggler, "UI.SpritesToggler")

namespace UI {

void SpritesToggler::Awake() {
  targetToggle_ = engine::Ref<engine::ui::Toggle>(gameObject().GetComponent<engine::ui::Toggle>());
  if (engine::ui::Toggle* toggle = targetToggle_.Get())
    toggle->onValueChanged().AddListener(*this, [this](bool) { UpdateView(); });
}

void SpritesToggler::UpdateView() {
  engine::ui::Image* target = image.Get();
  const engine::ui::Toggle* toggle = targetToggle_.Get();
  if (!target || !toggle) return;
  target->SetSprite(toggle->isOn() ? isOnSprite.Get() : isOffSprite.Get());
}

}  // namespace UI
