#include "ui/hud/menu/menu_body_upgrades.h"

#include <cmath>

#include "data/balance/balance.h"
#include "data/balance/upgradable_value.h"
#include "data/progress/progress.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/rect_transform.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "services/ads/ads_wrapper.h"
#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyUpgrades, "UI.Menu.MenuBodyUpgrades")
ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyRowUpgrade, "UI.Menu.MenuBodyRowUpgrade")

namespace UI::Menu {

using Common::Currency;
using Common::Extensions;
using Data::balance::UpgradableValue;

namespace {

// Over the advert button the soft button and its cooldown take the upper half of the actions;
// alone they sit in the middle, level with the row.
void PlaceSoftButton(engine::ui::Button* soft, const engine::ui::Button* ads,
                     const Common::UI::Timer* timer) {
  const bool stacked = ads && ads->gameObject().activeSelf();
  const float low = stacked ? 0.5f : 0.25f;
  const float high = stacked ? 1.0f : 0.75f;
  for (engine::GameObject* o :
       {soft ? &soft->gameObject() : nullptr, timer ? timer->timerUI.Get() : nullptr})
    if (auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr) {
      if (rt->anchorMin().y != low) rt->SetAnchorMin({rt->anchorMin().x, low});
      if (rt->anchorMax().y != high) rt->SetAnchorMax({rt->anchorMax().x, high});
    }
}

}  // namespace

// ---- MenuBodyUpgrades ----

void MenuBodyUpgrades::Refill(Gameplay::Building* building) {
  for (const engine::Ref<MenuBodyRowUpgrade>& row : rows_)
    if (MenuBodyRowUpgrade* r = row.Get()) engine::Object::Destroy(&r->gameObject());
  rows_.clear();
  if (engine::Template* source = rowTemplate.Get())
    for (auto entity : {MenuBodyRowUpgrade::UpgradeEntity::MoneySoftIncrement,
                        MenuBodyRowUpgrade::UpgradeEntity::BankTime}) {
      MenuBodyRowUpgrade* row = engine::Instantiate<MenuBodyRowUpgrade>(*source, ItemsTransform());
      if (!row) continue;
      rows_.emplace_back(row);
      row->Init(*this, building, entity);
    }
  RefillSeparators(std::max<int32_t>(static_cast<int32_t>(rows_.size()) - 1, 0));
}

void MenuBodyUpgrades::Sort() {
  MenuBody::Sort<MenuBodyRowUpgrade>(ItemsTransform(), &MenuBodyRowUpgrade::Compare, rows_);
  UpdateItemsSeparations();
}

void MenuBodyUpgrades::CheckInteractables() {
  int32_t n = 0;
  for (const engine::Ref<MenuBodyRowUpgrade>& row : rows_)
    if (const MenuBodyRowUpgrade* r = row.Get(); r && r->Interactable) ++n;
  ReportInteractables(n);
}

// ---- MenuBodyRowUpgrade ----

std::string_view MenuBodyRowUpgrade::EntityName(UpgradeEntity entity) {
  return entity == UpgradeEntity::MoneySoftIncrement ? "MoneySoftIncrement" : "BankTime";
}

int32_t MenuBodyRowUpgrade::SoftUsageTime() const {
  return engine::Storage::Prefs().GetInt(
      std::string(keyPrefixSoftUsageTime) + std::string(EntityName(upgradeEntity_)), 0);
}

void MenuBodyRowUpgrade::Init(MenuBodyUpgrades& menuBody, Gameplay::Building* building,
                              UpgradeEntity entity) {
  upgradeEntity_ = entity;
  gameObject().SetName(std::string(EntityName(entity)));
  MenuBodyRow::Init(menuBody, building);
  Data::Progress* p = Data::Progress::Instance();
  if (p)
    p->OnMoneyChanged.AddListener(*this, [this](Currency currency, double) {
      if (currency == Currency::Soft) UpdateProgressInfo();
    });
  CalcLevel();
  CalcLevelsCount();
  const size_t index = static_cast<size_t>(entity);
  if (index < upgradeEntityInfos.size()) {
    const UpgradeEntityInfo& info = upgradeEntityInfos[index];
    if (engine::ui::Image* i = icon.Get()) i->SetSprite(info.icon.Get());
    if (engine::ui::Image* i = upgradeCurrencyIcon.Get()) {
      i->SetSprite(info.currencyIcon.Get());
      i->gameObject().SetActive(info.currencyIcon.Get() != nullptr);
    }
  }
  if (Tolvenex::LocalizeText* t = title.Get()) t->SetID(std::string(EntityName(entity)));
  if (engine::ui::Button* b = buySoft.Get())
    b->onClick().AddListener(*this, [this] { OnBuySoft(); });
  if (engine::ui::Button* b = buyAds.Get()) b->onClick().AddListener(*this, [this] { OnBuyAds(); });
  if (Common::UI::Timer* t = softTimer.Get())
    t->OnTimeOut().AddListener(*this, [this] { UpdateProgressInfo(); });
  UpdateProgressInfo();
  if (p) {
    auto& event = entity == UpgradeEntity::MoneySoftIncrement ? p->OnMoneySoftIncrementLevelChanged
                                                              : p->OnBankTimeLevelChanged;
    event.AddListener(*this, [this](int32_t value) {
      currentLevel_ = value;
      UpdateProgressInfo();
    });
  }
}

void MenuBodyRowUpgrade::CalcLevel() {
  const Data::Progress* p = Data::Progress::Instance();
  if (!p) return;
  currentLevel_ = upgradeEntity_ == UpgradeEntity::MoneySoftIncrement ? p->MoneySoftIncrementLevel()
                                                                      : p->BankTimeLevel();
}

int32_t MenuBodyRowUpgrade::ShownLevelsCount() const {
  const Data::Balance* balance = Data::Balance::Instance();
  const Data::Progress* p = Data::Progress::Instance();
  if (!balance || !p) return 0;
  return upgradeEntity_ == UpgradeEntity::MoneySoftIncrement
             ? balance->GetMoneySoftIncrementLevelsCount(p->OwnedBuildings())
             : balance->BankTime()->UpgradesCount();
}

void MenuBodyRowUpgrade::CalcLevelsCount() {
  levelsCount_ = ShownLevelsCount();
}

const std::shared_ptr<UpgradableValue>& MenuBodyRowUpgrade::GetUpgradableValue(
    int32_t& relativeLevel, int32_t absoluteLevel) const {
  relativeLevel = absoluteLevel < 0 ? currentLevel_ : absoluteLevel;
  const Data::Balance* balance = Data::Balance::Instance();
  const Data::Progress* p = Data::Progress::Instance();
  if (!balance || !p) return UpgradableValue::Ones();
  if (upgradeEntity_ == UpgradeEntity::MoneySoftIncrement)
    return balance->GetMoneySoftIncrement(p->OwnedBuildings(), relativeLevel);
  return balance->BankTime();
}

double MenuBodyRowUpgrade::CalcPrice() const {
  int32_t relative = 0;
  const auto& series = GetUpgradableValue(relative);
  return series->GetUpgradePrice(relative);
}

double MenuBodyRowUpgrade::CalcPriceInitial() const {
  int32_t relative = 0;
  const auto& series = GetUpgradableValue(relative);
  return series->GetUpgradePrice(0);
}

void MenuBodyRowUpgrade::UpdateProgressInfo() {
  const int32_t shown = ShownLevelsCount();
  if (engine::ui::Text* t = level.Get())
    t->SetText(shown > 0 ? std::to_string(currentLevel_) + " / " + std::to_string(shown)
                         : std::to_string(currentLevel_) + " " +
                               Tolvenex::Localizator::ToLocalized("Level"));
  const bool complete = IsComplete();
  for (const engine::Ref<engine::GameObject>& o : completeVisible)
    if (o.Get()) o->SetActive(complete);
  for (const engine::Ref<engine::GameObject>& o : incompleteVisible)
    if (o.Get()) o->SetActive(!complete);
  int32_t r0 = 0;
  int32_t r1 = 0;
  const double v0 = GetUpgradableValue(r0, currentLevel_)->GetValue(r0);
  const double v1 = GetUpgradableValue(r1, currentLevel_ + 1)->GetValue(r1);
  if (engine::ui::Slider* s = progress.Get()) {
    s->SetMinValue(0.0f);
    s->SetMaxValue(static_cast<float>(levelsCount_));
    s->SetValueWithoutNotify(static_cast<float>(currentLevel_));
  }
  SoftPriceAmount = CalcPrice();
  if (engine::ui::Button* ads = buyAds.Get())
    ads->gameObject().SetActive(currentLevel_ > BuySoftOnlyLevels() && !complete);
  if (buyAds.Get())
    if (engine::ui::Button* soft = buySoft.Get()) soft->gameObject().SetActive(!complete);
  PlaceSoftButton(buySoft.Get(), buyAds.Get(), softTimer.Get());
  UpdateTimer();
  if (upgradeEntity_ == UpgradeEntity::MoneySoftIncrement) {
    if (engine::ui::Text* t = upgradeProfit.Get())
      t->SetText(Extensions::ToPostfixNotation(v0, false));
    if (engine::ui::Text* t = upgradeProfitChange.Get())
      t->SetText("(+" + Extensions::ToPostfixNotation(v1 - v0, false) + ")");
  } else {
    const Gameplay::IncomeController* income = Gameplay::IncomeController::IsInstanced()
                                                   ? Gameplay::IncomeController::Instance()
                                                   : nullptr;
    const double bonus = income ? income->BonusOfflineTime() : 0.0;
    if (engine::ui::Text* t = upgradeProfit.Get())
      t->SetText(Extensions::ToTime(v0 + bonus, false));
    if (engine::ui::Text* t = upgradeProfitChange.Get())
      t->SetText("(+" + Extensions::ToTime(v1 - v0, false) + ")");
  }
  if (engine::ui::Text* t = upgradeProfitChange.Get()) t->gameObject().SetActive(!complete);
  if (MenuBody* body = Body()) body->CheckInteractables();
}

void MenuBodyRowUpgrade::UpdateTimer() {
  Common::UI::Timer* timer = softTimer.Get();
  if (currentLevel_ > BuySoftOnlyLevels() && timer)
    timer->Run(static_cast<double>(SoftUsageTime()) + softCooldown);
  engine::ui::Button* soft = buySoft.Get();
  if (!soft) return;
  const Data::Progress* p = Data::Progress::Instance();
  const bool busy = IsSoftPriceBusy();
  soft->SetInteractable(!busy && p && p->IsEnoughMoney(Currency::Soft, SoftPriceAmount));
  Interactable = soft->gameObject().activeSelf() && soft->interactable();
  if (!busy)
    if (engine::ui::Text* t = buyPrice.Get())
      t->SetText(Extensions::ToPostfixNotation(SoftPriceAmount, false));
}

void MenuBodyRowUpgrade::OnBuySoft() {
  Data::Progress* p = Data::Progress::Instance();
  if (p && p->TryPayMoney(Currency::Soft, CalcPrice())) {
    engine::Storage::Prefs().SetInt(
        std::string(keyPrefixSoftUsageTime) + std::string(EntityName(upgradeEntity_)),
        static_cast<int32_t>(std::floor(Common::SyncTime::SyncedTime())));
    ApplyUpgrade();
  }
  UpdateTimer();
}

void MenuBodyRowUpgrade::OnBuyAds() {
  if (!Utils::AdsWrapper::IsInstanced()) return;
  Utils::AdsWrapper::Instance()->ShowRewardedVideo(
      std::string(EntityName(upgradeEntity_)),
      [ref = engine::Ref<MenuBodyRowUpgrade>(this)] {
        if (MenuBodyRowUpgrade* row = ref.Get()) row->ApplyUpgrade();
      },
      nullptr);
}

void MenuBodyRowUpgrade::ApplyUpgrade() {
  Data::Progress* p = Data::Progress::Instance();
  if (!p) return;
  if (upgradeEntity_ == UpgradeEntity::MoneySoftIncrement)
    p->SetMoneySoftIncrementLevel(p->MoneySoftIncrementLevel() + 1);
  else
    p->SetBankTimeLevel(p->BankTimeLevel() + 1);
  if (engine::Animator* a = iconAnimator.Get()) a->SetTrigger("tShake");
}

int MenuBodyRowUpgrade::Compare(MenuBodyRowUpgrade* left, MenuBodyRowUpgrade* right) {
  if (left->upgradeEntity_ != right->upgradeEntity_)
    return left->upgradeEntity_ < right->upgradeEntity_ ? -1 : 1;
  if (left->IsComplete() != right->IsComplete()) return left->IsComplete() ? 1 : -1;
  const double a = left->CalcPriceInitial();
  const double b = right->CalcPriceInitial();
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace UI::Menu
