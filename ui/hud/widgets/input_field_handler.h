// InputFieldHandler: keeps a window's confirm button interactable exactly while the input field
// on the same object holds some text, so an empty answer can never be sent.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace UI {

class InputFieldHandler : public engine::Behaviour {
  ENGINE_TYPE(InputFieldHandler, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Button> confirmButton;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("confirmButton", confirmButton);
  }

  void Awake() override;

 private:
  void UpdateView();

  engine::Ref<engine::ui::InputField> contextInputField;
};

}  // namespace UI
