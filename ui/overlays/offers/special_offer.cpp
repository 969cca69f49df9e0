#include "ui/overlays/offers/special_offer.h"

#include "engine/core/transform.h"
#include "ui/overlays/offers/offer_products.h"

ENGINE_REGISTER_TYPE(UI::SpecialOffers::SpecialOffer, "UI.SpecialOffers.SpecialOffer")

namespace UI::SpecialOffers {

SpecialOffer::ProductEntity* SpecialOffer::Product() {
  if (!productEntity_) productEntity_ = FindProduct(productId);
  return productEntity_;
}

void SpecialOffer::Awake() {
  Init();
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance()) {
    shop->OnPurchased.AddListener(*this,
                                  [this](const ProductEntity& product) { OnAnyPurchase(product); });
    shop->OnPromo.AddListener(*this,
                              [this](const ProductEntity& product) { OnAnyPromoStarted(product); });
  }
}

void SpecialOffer::OnEnable() {
  UpdateView();
}

void SpecialOffer::Init(const std::string& newProductId) {
  if (newProductId != productId) productEntity_ = nullptr;
  productId = newProductId;
  Init();
}

void SpecialOffer::Init() {
  ProductEntity* product = Product();
  if (!product) {
    if (ShopButton* buy = shopButton.Get()) buy->gameObject().SetActive(false);
    return;
  }
  if (ShopButton* buy = shopButton.Get()) buy->SetProductId(productId);
  if (engine::Template* line = lineTemplate.Get()) {
    Clear();
    engine::ui::RectTransform* parent = container.Get();
    for (const auto& boost : product->Content()) {
      OfferContent* made =
          engine::Instantiate<OfferContent>(*line, parent ? &parent->transform() : nullptr);
      if (!made) continue;
      made->transform().localScale = engine::Vector3(1.0f, 1.0f, 1.0f);
      made->gameObject().SetActive(true);
      made->Init(boost.Get());
      spawnedBonuses.emplace_back(made);
    }
  }
  UpdateView();
}

void SpecialOffer::Clear() {
  for (const auto& line : spawnedBonuses)
    if (OfferContent* made = line.Get()) engine::Object::Destroy(&made->gameObject());
  spawnedBonuses.clear();
  if (engine::ui::RectTransform* parent = container.Get())
    for (size_t i = 0; i < parent->transform().childCount(); ++i)
      engine::Object::Destroy(&parent->transform().GetChild(i).gameObject());
}

void SpecialOffer::UpdateView() {
  ProductEntity* product = Product();
  if (!product) return;
  if (engine::ui::Image* image = icon.Get())
    if (engine::Sprite* sprite = product->Icon()) image->SetSprite(sprite);
  for (const auto& line : spawnedBonuses)
    if (OfferContent* made = line.Get()) made->UpdateView();
  const bool finished = product->IsPromoFinished();
  for (const auto& object : onAvaliableObjects)
    if (object) object->SetActive(!finished);
  for (const auto& component : onAvailableComponents)
    if (component) component->SetEnabled(!finished);
  for (const auto& object : onNotAvaliableObject)
    if (object) object->SetActive(finished);
  for (const auto& component : onNotAvaliableComponents)
    if (component) component->SetEnabled(finished);
}

void SpecialOffer::OnAnyPurchase(const ProductEntity& product) {
  ProductEntity* own = Product();
  if (!own || product.Id() != own->Id()) return;
  own->FinishPromo();
  UpdateView();
  onPurchaseCompleted.Invoke();
}

void SpecialOffer::OnAnyPromoStarted(const ProductEntity& product) {
  const ProductEntity* own = Product();
  if (own && product.Id() == own->Id()) UpdateView();
}

}  // namespace UI::SpecialOffers
