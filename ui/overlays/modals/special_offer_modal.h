// SpecialOfferModal: the window of a running special offer; its content is the offer's view.
// One at a time: opening it again brings the open one to the top. Pressing its buy button
// closes it (the purchase itself runs through the button's own listener).
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class SpecialOfferModal : public AnimatedModal<SpecialOfferModal> {
  ENGINE_TYPE(SpecialOfferModal, AnimatedModal<SpecialOfferModal>)

 public:
  engine::Ref<engine::ui::Button> buyButton;

  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
    v("buyButton", buyButton);
  }

  static void Describe(engine::TypeBuilder<SpecialOfferModal>& t) {
    t.Method("Hide", &SpecialOfferModal::Hide);
  }

  static SpecialOfferModal* Show();
  static SpecialOfferModal* Instance() { return instance.Get(); }

  void OnEnable() override;

 private:
  engine::ListenerToken buyToken_{};
  inline static engine::Ref<SpecialOfferModal> instance;
};

}  // namespace UI::Modals
