#include "ui/overlays/modals/shop_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::ShopModal, "UI.Modals.ShopModal")

namespace UI::Modals {

ShopModal* ShopModal::Show(Section section) {
  ShopModal* window = instance.Get();
  if (window) {
    window->RiseUp();
  } else {
    window = Instantiate();
    instance = window;
  }
  if (window) window->Init(section);
  return window;
}

void ShopModal::Init(Section) {
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance()) {
    shop->OnPurchased.RemoveListener(purchasedToken_);
    purchasedToken_ = shop->OnPurchased.AddListener(
        *this,
        [this](const Gameplay::ShopController::ProductEntity& product) { OnPurchased(product); });
  }
}

void ShopModal::OnPurchased(const Gameplay::ShopController::ProductEntity&) {
  Hide();
}

void ShopModal::OnWillHide() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace UI::Modals
