#include "ui/overlays/offers/offer_content.h"

#include <string>

#include "data/balance/balance.h"
#include "data/progress/progress.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"

ENGINE_REGISTER_TYPE(UI::SpecialOffers::OfferContent, "UI.SpecialOffers.OfferContent")

namespace UI::SpecialOffers {

void OfferContent::Awake() {
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateView(); });
}

void OfferContent::Init(Data::Boosts::Boost* newBoost) {
  boost = newBoost;
  UpdateView();
}

void OfferContent::UpdateView() {
  Data::Boosts::Boost* shown = boost.Get();
  if (!shown) return;
  if (engine::ui::Image* image = icon.Get()) image->SetSprite(shown->Icon());
  UpdateBonusHint();
  UpdateCurrentStateHint();
}

void OfferContent::UpdateBonusHint() {
  Data::Boosts::Boost* shown = boost.Get();
  if (!shown) return;
  if (useBonusHintTitleAsArgument && bonusHintLocalizer) {
    bonusHintLocalizer->SetArgument(0, shown->ModalTitle(), false);
  } else if (engine::ui::Text* text = bonusHint.Get()) {
    text->SetText(shown->ModalTitle());
  }
}

void OfferContent::UpdateCurrentStateHint() {
  Tolvenex::LocalizeText* text = currentState.Get();
  Data::Boosts::Boost* shown = boost.Get();
  if (!text || !shown) return;
  std::string value;
  if (shown->Type() == Data::Boosts::BoostType::OfflineIncome) {
    const Data::Balance* balance = Data::Balance::Instance();
    const Data::Progress* progress = Data::Progress::Instance();
    if (balance && progress && balance->BankTime())
      value = Common::Extensions::ToTime(balance->BankTime()->GetValue(progress->BankTimeLevel()));
  }
  text->SetArgument(0, value, false);
}

}  // namespace UI::SpecialOffers
