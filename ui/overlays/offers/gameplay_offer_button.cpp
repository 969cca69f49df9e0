#include "ui/overlays/offers/gameplay_offer_button.h"

#include <functional>

#include "engine/core/template.h"
#include "foundation/init/init_framework.h"
#include "ui/overlays/offers/offer_products.h"
#include "ui/overlays/offers/special_offer.h"

ENGINE_REGISTER_TYPE(UI::SpecialOffers::GameplayOfferButton, "UI.SpecialOffers.GameplayOfferButton")

namespace UI::SpecialOffers {

const GameplayOfferButton::ProductEntity* GameplayOfferButton::AttachedProduct() const {
  return productEntity_;
}

GameplayOfferButton::ProductEntity* GameplayOfferButton::Product() {
  // The catalogue's list is rebuilt only with its asset, so the entry stays put once found.
  if (!productEntity_) productEntity_ = FindProduct(productId);
  return productEntity_;
}

void GameplayOfferButton::Awake() {
  if (!button) button = gameObject().GetComponent<engine::ui::Button>();
  if (engine::ui::Button* own = button.Get())
    own->onClick().AddListener(*this, [this] {
      OnClicked.Invoke(this);
      OpenModal();
    });
  Common::InitFramework::AfterInit<Gameplay::ShopController>(
      *this, std::function<void()>([this] { UpdateView(); }));
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance()) {
    shop->OnPurchased.AddListener(*this,
                                  [this](const ProductEntity& product) { OnAnyPurchase(product); });
    shop->OnPromo.AddListener(*this,
                              [this](const ProductEntity& product) { OnAnyPromoStarted(product); });
  }
  UpdateView();
}

void GameplayOfferButton::UpdateView() {
  const ProductEntity* product = Product();
  if (!product) return;
  isActivatable_ = product->IsPromoting();
  if (engine::ui::Button* own = button.Get()) {
    own->gameObject().SetActive(isActivatable_);
    own->SetInteractable(isActivatable_);
  }
}

void GameplayOfferButton::OpenModal() {
  const ProductEntity* product = Product();
  if (!product || !product->IsPromoting()) return;
  engine::Template* offerTemplate = product->OfferModalTemplate();
  if (!offerTemplate) return;
  engine::GameObject* window = engine::Instantiate(*offerTemplate);
  if (!window) return;
  window->SetActive(true);
  if (SpecialOffer* offer = window->GetComponentInChildren<SpecialOffer>(true))
    offer->Init(productId);
}

void GameplayOfferButton::OnAnyPurchase(const ProductEntity& product) {
  if (productEntity_ && product.Id() == productEntity_->Id()) UpdateView();
}

void GameplayOfferButton::OnAnyPromoStarted(const ProductEntity& product) {
  if (productEntity_ && product.Id() == productEntity_->Id()) UpdateView();
}

}  // namespace UI::SpecialOffers
