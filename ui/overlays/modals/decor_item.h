// DecorItem: one decoration of the decoration window: its title, icon, income bonus and lock
// threshold, the button of the way it may be owned now (free, advert or hard currency) and its
// owned or locked look. Its buttons hand the way and its index to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/pledge.h"
#include "gameplay/decorations/decoration.h"

namespace UI::Modals {

class DecorModal;

class DecorItem : public engine::Behaviour {
  ENGINE_TYPE(DecorItem, engine::Behaviour)

 public:
  using Rarity = Gameplay::Decorations::Decoration::Rarity;

  /// The frame colour of a rarity.
  struct ViewPreset {
    Rarity DecorationType = Rarity::Common;
    engine::Color BackgroundColor = engine::Color::white;

    template <class V>
    void Fields(V& v) {
      v("DecorationType", DecorationType);
      v("BackgroundColor", BackgroundColor);
    }
  };

  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> bonus;
  engine::Ref<engine::ui::RectTransform> ownBonus;
  engine::Ref<engine::ui::RectTransform> ownedUI;
  engine::Ref<engine::ui::RectTransform> lockedUI;
  engine::Ref<engine::ui::Text> lockThreshold;
  engine::Ref<engine::ui::Button> ownForFree;
  engine::Ref<engine::ui::Button> ownForAds;
  engine::Ref<engine::ui::Button> ownForHard;
  engine::Ref<engine::ui::Text> buyHardPriceText;
  int32_t buyHardPrice = 0;
  engine::Ref<engine::ui::RectTransform> swarmSource;
  engine::Ref<engine::ui::Image> highlight;
  /// Empty in content: the style's embossed frame for common decorations, its emphasised frame
  /// for the special one.
  std::vector<ViewPreset> viewPresets;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("title", title);
    v("icon", icon);
    v("bonus", bonus);
    v("ownBonus", ownBonus);
    v("ownedUI", ownedUI);
    v("lockedUI", lockedUI);
    v("lockThreshold", lockThreshold);
    v("ownForFree", ownForFree);
    v("ownForAds", ownForAds);
    v("ownForHard", ownForHard);
    v("buyHardPriceText", buyHardPriceText);
    v("buyHardPrice", buyHardPrice);
    v("swarmSource", swarmSource);
    v("highlight", highlight);
    v("viewPresets", viewPresets);
  }

  void Awake() override;

  /// Shows the decoration `decoration` at `decorIndex` of the window's building.
  void UpdateUI(DecorModal& modal, Gameplay::Decorations::Decoration& decoration,
                int32_t decorIndex);
  void SetOwned(bool owned);

  Common::Pledge Pledge() const { return pledge; }
  /// Shows the button of the way and hides the others.
  void SetPledge(Common::Pledge value);
  int32_t BuyHardPrice() const { return buyHardPrice; }
  /// Writes the price and shows the item only for a price above 0.
  void SetBuyHardPrice(int32_t value);

  engine::ui::Button* OwnForFree() const { return ownForFree.Get(); }
  engine::ui::Button* OwnForAds() const { return ownForAds.Get(); }
  engine::ui::Button* OwnForHard() const { return ownForHard.Get(); }
  engine::ui::RectTransform* SwarmSource() const { return swarmSource.Get(); }
  int32_t DecorIndex() const { return decorIndex; }
  Gameplay::Decorations::Decoration* GetDecoration() const { return decoration.Get(); }

 private:
  void Own(Common::Pledge cause);
  static void Show(engine::Component* part, bool shown);

  Common::Pledge pledge = Common::Pledge::None;
  engine::Ref<DecorModal> modal;
  engine::Ref<Gameplay::Decorations::Decoration> decoration;
  int32_t decorIndex = 0;
};

}  // namespace UI::Modals
