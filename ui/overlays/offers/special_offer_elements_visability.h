// SpecialOfferElementsVisability: switches parts of an offer by its state: the default look,
// the active look while the promotion runs and the offline bank is already full, the bought
// look once the promotion finished; and shows what the product's offline-income boosts would
// earn for the time away so far (capped at the time they can count).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "foundation/init/i_depend_on_init.h"
#include "gameplay/shop/shop_controller.h"

namespace UI::SpecialOffers {

class SpecialOfferElementsVisability : public engine::Behaviour,
                                       public Common::IDependOnInit<Gameplay::ShopController> {
  ENGINE_TYPE(SpecialOfferElementsVisability, engine::Behaviour)

 public:
  using ProductEntity = Gameplay::ShopController::ProductEntity;

  struct VisabilityPreset {
    engine::Ref<engine::GameObject> object;
    bool IsActive = false;

    template <class V>
    void Fields(V& v) {
      v("object", object);
      v("IsActive", IsActive);
    }
    void Apply() const {
      if (engine::GameObject* target = object.Get()) target->SetActive(IsActive);
    }
  };
  enum class Preset { Default, ActiveOffer, PurchasedOffer };

  std::string productId;
  std::vector<VisabilityPreset> defaultPreset;
  std::vector<VisabilityPreset> activeOfferPreset;
  std::vector<VisabilityPreset> purchasedOfferPreset;
  engine::Ref<engine::ui::Text> offerBenefits;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("productId", productId);
    v("defaultPreset", defaultPreset);
    v("activeOfferPreset", activeOfferPreset);
    v("purchasedOfferPreset", purchasedOfferPreset);
    v("offerBenefits", offerBenefits);
  }

  void Awake() override;
  void OnEnable() override;
  void UpdateView();
  void OnAnyPurchase(const ProductEntity& product);

  /// The preset the last update applied.
  Preset Applied() const { return applied_; }

 private:
  ProductEntity* Product();

  ProductEntity* productEntity_ = nullptr;
  Preset applied_ = Preset::Default;
};

}  // namespace UI::SpecialOffers
