// Button: a selectable that raises onClick when clicked while interactable (a press and a
// release on it, with no drag taken elsewhere in between).
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Button, Selectable)

 public:
  Event& onClick() { return onClick_; }
  void OnPointerClick(PointerEventData& eventData) override;
  /// Clicks by code (a keyboard, a test), under the same rules as the pointer.
  void Press();

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("onClick", onClick_);
  }
  static void Describe(TypeBuilder<Button>& t) { t.Method("Press", &Button::Press); }

 private:
  Event onClick_;
};

}  // namespace engine::ui
