// OfferContent: one boost line of a special offer: the boost's icon and title and, for an
// offline-income boost, the bank time the player has now.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"

namespace UI::SpecialOffers {

class OfferContent : public engine::Behaviour {
  ENGINE_TYPE(OfferContent, engine::Behaviour)

 public:
  engine::Ref<Data::Boosts::Boost> boost;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<Tolvenex::LocalizeText> currentState;
  bool useBonusHintTitleAsArgument = false;
  engine::Ref<engine::ui::Text> bonusHint;
  engine::Ref<Tolvenex::LocalizeText> bonusHintLocalizer;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("boost", boost);
    v("icon", icon);
    v("currentState", currentState);
    v("useBonusHintTitleAsArgument", useBonusHintTitleAsArgument);
    v("bonusHint", bonusHint);
    v("bonusHintLocalizer", bonusHintLocalizer);
  }

  Data::Boosts::Boost* Boost() const { return boost.Get(); }

  void Awake() override;
  void Init(Data::Boosts::Boost* newBoost);
  void UpdateView();
  void UpdateBonusHint();
  void UpdateCurrentStateHint();
};

}  // namespace UI::SpecialOffers
