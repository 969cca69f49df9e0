#include "ui/hud/widgets/input_field_handler.h"

ENGINE_REGISTER_TYPE(UI::InputFieldHandler, "UI.InputFieldHandler")

namespace UI {

void InputFieldHandler::Awake() {
  contextInputField =
      engine::Ref<engine::ui::InputField>(gameObject().GetComponent<engine::ui::InputField>());
  engine::ui::InputField* field = contextInputField.Get();
  if (!field) return;
  field->onValueChanged().AddListener(*this, [this](const std::string&) { UpdateView(); });
  field->onEndEdit().AddListener(*this, [this](const std::string&) { UpdateView(); });
  UpdateView();
}

void InputFieldHandler::UpdateView() {
  engine::ui::Button* button = confirmButton.Get();
  engine::ui::InputField* field = contextInputField.Get();
  if (button && field) button->SetInteractable(!field->text().empty());
}

}  // namespace UI
