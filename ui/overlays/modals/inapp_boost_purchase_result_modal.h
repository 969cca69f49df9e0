// InappBoostPurchaseResultModal: shows one boost of a bought shop product. The product's boosts
// were granted when the purchase was processed, so closing this window grants nothing more.
// Its texts are "InappBoostPurchaseResultModal_{type}_{Title|Hint}" where the table has them,
// else the boost's own; an offline-income boost shows "+" and its added time with a clock.
#pragma once

#include <string>
#include <string_view>

#include "data/content/boosts/boost.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/shop/shop_controller.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class InappBoostPurchaseResultModal : public AnimatedModal<InappBoostPurchaseResultModal> {
  ENGINE_TYPE(InappBoostPurchaseResultModal, Modal<InappBoostPurchaseResultModal>)

 public:
  static constexpr std::string_view TitleField = "Title";
  static constexpr std::string_view HintField = "Hint";

  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> hint;
  engine::Ref<engine::GameObject> bodyPlus;
  engine::Ref<engine::ui::Image> bodyIcon;
  engine::Ref<engine::ui::Text> body;
  engine::Ref<engine::ui::Button> claimButton;

  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
    v("icon", icon);
    v("title", title);
    v("hint", hint);
    v("bodyPlus", bodyPlus);
    v("bodyIcon", bodyIcon);
    v("body", body);
    v("claimButton", claimButton);
  }
  static void Describe(engine::TypeBuilder<InappBoostPurchaseResultModal>& t) {
    t.Method("Hide", &InappBoostPurchaseResultModal::Hide);
  }

  static InappBoostPurchaseResultModal* Show(
      const Gameplay::ShopController::ProductEntity& puchasedProduct, Data::Boosts::Boost& boost);
  void Init(const Gameplay::ShopController::ProductEntity& product, Data::Boosts::Boost& boost);
  void UpdateUI();

  /// The product's icon when it has one, else the boost's.
  engine::Sprite* Icon() const;
  /// The translation of "InappBoostPurchaseResultModal[_{type}][_{fieldName}]"; false when the
  /// table has no such key.
  bool GetTranslation(std::string_view fieldName, std::string& result) const;
  Data::Boosts::Boost* GetBoost() const { return boost.Get(); }

 private:
  engine::Ref<Data::Boosts::Boost> boost;
  Gameplay::ShopController::ProductEntity puchasedProduct;
};

}  // namespace UI::Modals
