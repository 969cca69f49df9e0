#include "ui/overlays/modals/shop_modal.h"

#include "ui/hud/boosts/shop_boost_button.h"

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
  // Removed first: a window opened again keeps one listener of each.
  for (Boosts::ShopBoostButton* button :
       gameObject().GetComponentsInChildren<Boosts::ShopBoostButton>()) {
    button->OnInteracted.RemoveListeners(*this);
    button->OnInteracted.AddListener(*this, [this] { Hide(); });
  }
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance()) {
    shop->OnPurchased.RemoveListeners(*this);
    shop->OnPurchased.AddListener(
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
