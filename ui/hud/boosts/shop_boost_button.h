// ShopBoostButton: a boost sold in the shop, for a rewarded advert or for hard currency. The
// advert and the "with claim" purchase open the boost window already paid; the "without claim"
// purchase activates the boost at once, without a window.
#pragma once

#include <cstdint>
#include <functional>

#include "data/content/boosts/boost.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"
#include "ui/hud/boosts/boost_button_base_of.h"

namespace UI::Boosts {

class ShopBoostButton : public BoostButtonBaseOf<Data::Boosts::Boost> {
  ENGINE_TYPE(ShopBoostButton, BoostButtonBase)

 public:
  enum class Behaviour : int32_t {
    PreactivateForAds = 1,
    PreactivateForHardWithClaim = 2,
    PreactivateForHardWithoutClaim = 3,
  };

  /// The not-enough-hard-currency message; the windows' layer connects it.
  inline static std::function<void()> ShowHardNotEnough;

  Behaviour behaviour = Behaviour::PreactivateForAds;
  int32_t preactivateHardPrice = 10;
  engine::Ref<engine::ui::Text> price;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> hint;

  template <class V>
  void Fields(V& v) {
    BoostButtonBaseOf<Data::Boosts::Boost>::Fields(v);
    v("behaviour", behaviour);
    v("preactivateHardPrice", preactivateHardPrice);
    v("price", price);
    v("title", title);
    v("hint", hint);
  }

  void UpdateUI() override;
  void Interact() override;

  void Awake() override;
  void Start() override;

 private:
  /// Pays the hard price; false (with the message shown) when the player has too little.
  bool PayHard();
};

}  // namespace UI::Boosts
