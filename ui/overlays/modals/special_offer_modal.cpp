#include "ui/overlays/modals/special_offer_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::SpecialOfferModal, "UI.Modals.SpecialOfferModal")

namespace UI::Modals {

SpecialOfferModal* SpecialOfferModal::Show() {
  SpecialOfferModal* window = instance.Get();
  if (!window) {
    window = Instantiate();
    instance = window;
  }
  if (window) window->RiseUp();
  return window;
}

void SpecialOfferModal::OnEnable() {
  AnimatedModal::OnEnable();
  engine::ui::Button* button = buyButton.Get();
  if (!button) return;
  // Enabled again after a disable: still one listener.
  button->onClick().RemoveListener(buyToken_);
  buyToken_ = button->onClick().AddListener(*this, [this] { Hide(); });
}

}  // namespace UI::Modals
