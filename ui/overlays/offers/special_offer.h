// SpecialOffer: the content of an offer window: the product's icon, one line per boost it
// holds, its shop button, and the parts shown while the offer runs or once it was bought.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/shop/shop_controller.h"
#include "ui/hud/menu/shop_button.h"
#include "ui/overlays/offers/offer_content.h"

namespace UI::SpecialOffers {

class SpecialOffer : public engine::Behaviour {
  ENGINE_TYPE(SpecialOffer, engine::Behaviour)

 public:
  using ProductEntity = Gameplay::ShopController::ProductEntity;

  std::string productId;
  engine::Ref<engine::Template> lineTemplate;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::RectTransform> container;
  /// The button that buys the product; it shows the price.
  engine::Ref<ShopButton> shopButton;
  std::vector<engine::Ref<engine::GameObject>> onAvaliableObjects;
  std::vector<engine::Ref<engine::Behaviour>> onAvailableComponents;
  std::vector<engine::Ref<engine::GameObject>> onNotAvaliableObject;
  std::vector<engine::Ref<engine::Behaviour>> onNotAvaliableComponents;
  /// Raised when the product is granted while the window is open.
  engine::Event onPurchaseCompleted;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("productId", productId);
    v("lineTemplate", lineTemplate);
    v("icon", icon);
    v("container", container);
    v("shopButton", shopButton);
    v("onAvaliableObjects", onAvaliableObjects);
    v("onAvailableComponents", onAvailableComponents);
    v("onNotAvaliableObject", onNotAvaliableObject);
    v("onNotAvaliableComponents", onNotAvaliableComponents);
    v("onPurchaseCompleted", onPurchaseCompleted);
  }

  const ProductEntity* AttachedProduct() const { return productEntity_; }
  const std::vector<engine::Ref<OfferContent>>& SpawnedBonuses() const { return spawnedBonuses; }

  void Awake() override;
  void OnEnable() override;
  void Init(const std::string& newProductId);
  void Init();
  void UpdateView();
  void Clear();
  void OnAnyPurchase(const ProductEntity& product);
  void OnAnyPromoStarted(const ProductEntity& product);

 private:
  ProductEntity* Product();

  std::vector<engine::Ref<OfferContent>> spawnedBonuses;
  ProductEntity* productEntity_ = nullptr;
};

}  // namespace UI::SpecialOffers
