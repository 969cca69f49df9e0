#include "ui/hud/widgets/toggle_handler.h"

ENGINE_REGISTER_TYPE(ToggleHandler, "ToggleHandler")

void ToggleHandler::Init() {
  toggle_ = engine::Ref<engine::ui::Toggle>(gameObject().GetComponent<engine::ui::Toggle>());
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
  engine::ui::Toggle* toggle = toggle_.Get();
  if (!toggle) return;
  toggle->onValueChanged().AddListener(*this, [this](bool isOn) { UpdateView(isOn); });
  UpdateView(toggle->isOn());
}

void ToggleHandler::UpdateView(bool isOn) {
  if (engine::Animator* a = animator_.Get()) a->SetBool("IsOn", isOn);
  if (engine::ui::Graphic* g = backgroundImage.Get())
    g->SetColor(isOn ? enabledBackground : disabledBackground);
  if (engine::ui::Graphic* g = handlerImage.Get())
    g->SetColor(isOn ? enabledHandler : disabledHandler);
}
