// GameplayOfferButton: the button of one special offer on the game screen, shown and touchable
// only while its product's promotion runs. A touch opens the product's offer window.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/shop/shop_controller.h"

namespace UI::SpecialOffers {

class GameplayOfferButton : public engine::Behaviour,
                            public Common::IDependOnInit<Gameplay::ShopController> {
  ENGINE_TYPE(GameplayOfferButton, engine::Behaviour)

 public:
  using ProductEntity = Gameplay::ShopController::ProductEntity;

  /// Raised on every touch, before the window opens.
  inline static engine::TypedEvent<GameplayOfferButton*> OnClicked;

  std::string productId;
  engine::Ref<engine::ui::Button> button;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("productId", productId);
    v("button", button);
  }

  static void Describe(engine::TypeBuilder<GameplayOfferButton>& t) {
    t.Method("OpenModal", &GameplayOfferButton::OpenModal);
  }

  bool IsActivatable() const { return isActivatable_; }
  /// The product, once the catalogue knows it.
  const ProductEntity* AttachedProduct() const;

  void Awake() override;
  void UpdateView();
  /// Opens a new offer window from the product's template while its promotion runs.
  void OpenModal();
  void OnAnyPurchase(const ProductEntity& product);
  void OnAnyPromoStarted(const ProductEntity& product);

 private:
  ProductEntity* Product();

  bool isActivatable_ = false;
  ProductEntity* productEntity_ = nullptr;
};

}  // namespace UI::SpecialOffers
