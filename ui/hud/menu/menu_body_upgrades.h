// MenuBodyUpgrades: the upgrades tab, one row per kind of upgrade (tap income, bank time).
// MenuBodyRowUpgrade: a level sold for soft currency; above the first levels each soft purchase
// starts a cooldown on the synchronised clock and a rewarded advert buys the next level at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/menu/menu_body.h"
#include "ui/hud/widgets/timer.h"

namespace Data::balance {
class UpgradableValue;
}

namespace UI::Menu {

class MenuBodyRowUpgrade;

class MenuBodyUpgrades : public MenuBody {
  ENGINE_TYPE(MenuBodyUpgrades, MenuBody)

 public:
  engine::Ref<engine::Template> rowTemplate;

  template <class V>
  void Fields(V& v) {
    MenuBody::Fields(v);
    v("rowTemplate", rowTemplate);
  }

  void Refill(Gameplay::Building* building) override;
  void Sort() override;
  void CheckInteractables() override;
  const std::vector<engine::Ref<MenuBodyRowUpgrade>>& Rows() const { return rows_; }

 private:
  std::vector<engine::Ref<MenuBodyRowUpgrade>> rows_;
};

class MenuBodyRowUpgrade : public MenuBodyRow {
  ENGINE_TYPE(MenuBodyRowUpgrade, MenuBodyRow)

 public:
  enum class UpgradeEntity : int32_t { MoneySoftIncrement = 0, BankTime = 1 };
  static constexpr std::string_view keyPrefixSoftUsageTime = "UpgradeTime::";
  static std::string_view EntityName(UpgradeEntity entity);

  struct UpgradeEntityInfo {
    std::string name;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::Sprite> currencyIcon;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("icon", icon);
      v("currencyIcon", currencyIcon);
    }
  };

  double SoftPriceAmount = 0.0;
  std::vector<UpgradeEntityInfo> upgradeEntityInfos;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::Animator> iconAnimator;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Text> upgradeProfitChange;
  engine::Ref<engine::ui::Text> upgradeProfit;
  engine::Ref<engine::ui::Slider> progress;
  engine::Ref<engine::ui::Text> level;
  engine::Ref<engine::ui::Button> buySoft;
  engine::Ref<engine::ui::Button> buyAds;
  engine::Ref<engine::ui::Text> buyPrice;
  engine::Ref<engine::ui::Image> upgradeCurrencyIcon;
  std::vector<engine::Ref<engine::GameObject>> completeVisible;
  std::vector<engine::Ref<engine::GameObject>> incompleteVisible;
  engine::Ref<Common::UI::Timer> softTimer;
  int32_t softCooldown = 3600;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("upgradeEntityInfos", upgradeEntityInfos);
    v("icon", icon);
    v("iconAnimator", iconAnimator);
    v("title", title);
    v("upgradeProfitChange", upgradeProfitChange);
    v("upgradeProfit", upgradeProfit);
    v("progress", progress);
    v("level", level);
    v("buySoft", buySoft);
    v("buyAds", buyAds);
    v("buyPrice", buyPrice);
    v("upgradeCurrencyIcon", upgradeCurrencyIcon);
    v("completeVisible", completeVisible);
    v("incompleteVisible", incompleteVisible);
    v("softTimer", softTimer);
    v("softCooldown", softCooldown);
  }

  void Init(MenuBodyUpgrades& menuBody, Gameplay::Building* building, UpgradeEntity entity);
  void OnBuySoft();
  void OnBuyAds();
  void ApplyUpgrade();
  void UpdateProgressInfo();
  void UpdateTimer();
  void CalcLevel();
  void CalcLevelsCount();
  double CalcPrice() const;
  double CalcPriceInitial() const;
  const std::shared_ptr<Data::balance::UpgradableValue>& GetUpgradableValue(
      int32_t& relativeLevel, int32_t absoluteLevel = -1) const;
  static int Compare(MenuBodyRowUpgrade* left, MenuBodyRowUpgrade* right);

  UpgradeEntity Entity() const { return upgradeEntity_; }
  int32_t CurrentLevel() const { return currentLevel_; }
  int32_t LevelsCount() const { return levelsCount_; }
  bool IsComplete() const { return currentLevel_ >= levelsCount_; }
  int32_t BuySoftOnlyLevels() const {
    return upgradeEntity_ == UpgradeEntity::MoneySoftIncrement ? 5 : 3;
  }
  bool IsSoftPriceBusy() const { return softTimer.Get() && softTimer->IsRunning(); }
  /// The synchronised moment of the last soft purchase, 0 when none.
  int32_t SoftUsageTime() const;

 private:
  int32_t ShownLevelsCount() const;

  UpgradeEntity upgradeEntity_ = UpgradeEntity::MoneySoftIncrement;
  int32_t currentLevel_ = 0;
  int32_t levelsCount_ = 0;
};

}  // namespace UI::Menu
