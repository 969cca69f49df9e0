#include "ui/overlays/offers/special_offer_elements_visability.h"

#include <algorithm>
#include <functional>

#include "data/content/boosts/offline_income.h"
#include "data/progress/progress.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "ui/overlays/offers/offer_products.h"

ENGINE_REGISTER_TYPE(UI::SpecialOffers::SpecialOfferElementsVisability,
                     "UI.SpecialOffers.SpecialOfferElementsVisability")

namespace UI::SpecialOffers {

SpecialOfferElementsVisability::ProductEntity* SpecialOfferElementsVisability::Product() {
  if (!productEntity_) productEntity_ = FindProduct(productId);
  return productEntity_;
}

void SpecialOfferElementsVisability::Awake() {
  Common::InitFramework::AfterInit<Gameplay::ShopController>(
      *this, std::function<void()>([this] { UpdateView(); }));
  if (Gameplay::ShopController* shop = Gameplay::ShopController::Instance())
    shop->OnPurchased.AddListener(*this,
                                  [this](const ProductEntity& product) { OnAnyPurchase(product); });
}

void SpecialOfferElementsVisability::OnEnable() {
  UpdateView();
}

void SpecialOfferElementsVisability::UpdateView() {
  const ProductEntity* product = Product();
  if (!product) return;
  const Data::Progress* progress = Data::Progress::Instance();
  const Gameplay::IncomeController* income = Gameplay::IncomeController::Instance();
  const double elapsed =
      Common::SyncTime::SyncedTime() - (progress ? progress->OfflineIncomeStartTime() : 0.0);
  const double full = income ? income->FullOfflineTime() : 0.0;
  std::vector<const Data::Boosts::OfflineIncome*> offline;
  double reach = full;
  for (const auto& boost : product->Content())
    if (const auto* more = dynamic_cast<const Data::Boosts::OfflineIncome*>(boost.Get())) {
      offline.push_back(more);
      reach += more->AddDuration();
    }

  applied_ = Preset::Default;
  if (product->IsPromoFinished())
    applied_ = Preset::PurchasedOffer;
  else if (product->IsPromoting() && elapsed >= full)
    applied_ = Preset::ActiveOffer;
  const std::vector<VisabilityPreset>& preset =
      applied_ == Preset::PurchasedOffer ? purchasedOfferPreset
      : applied_ == Preset::ActiveOffer  ? activeOfferPreset
                                         : defaultPreset;
  for (const VisabilityPreset& entry : preset)
    entry.Apply();

  if (engine::ui::Text* text = offerBenefits.Get()) {
    double benefits = 0.0;
    if (income)
      for (size_t i = 0; i < offline.size(); ++i)
        benefits += income->GetIncomeForDuration(std::max(0.0, std::min(elapsed, reach)), true);
    text->SetText(Common::Extensions::ToPostfixNotation(benefits));
  }
}

void SpecialOfferElementsVisability::OnAnyPurchase(const ProductEntity& product) {
  if (product.Id() == productId) UpdateView();
}

}  // namespace UI::SpecialOffers
