// MenuBodyElements: the elements tab, one row per element of the current building, sorted by
// the price of the first step with finished-and-claimed elements last; minimised, it keeps only
// the best row. MenuBodyRowElement: one element's icon, name, steps, income and price, a buy
// button that buys while held, and the completion reward once the element is finished.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/currency.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/menu/menu_body.h"
#include "ui/hud/widgets/holdable_button.h"

namespace Data {
class Element;
namespace balance {
class ElementBalance;
}
}  // namespace Data

namespace UI::Menu {

class MenuBodyRowElement;

class MenuBodyElements : public MenuBody {
  ENGINE_TYPE(MenuBodyElements, MenuBody)

 public:
  enum class BestRow : int32_t { FirstUncomplete = 0, FirstCheapestOrUnrewarded = 1, Default = 1 };

  engine::Ref<engine::Template> rowTemplate;

  template <class V>
  void Fields(V& v) {
    MenuBody::Fields(v);
    v("rowTemplate", rowTemplate);
    v("bestRowBehaviour", bestRowBehaviour_);
  }

  void Refill(Gameplay::Building* building) override;
  void Sort() override;
  void CheckInteractables() override;
  void OnLayoutChanged() override;
  void KeepBestRow();
  void OnBuyingProccessIsDone(bool isBuying);

  BestRow BestRowBehaviour() const { return bestRowBehaviour_; }
  void SetBestRowBehaviour(BestRow value) {
    bestRowBehaviour_ = value;
    OnLayoutChanged();
  }
  void ForceLayoutChanged() { OnLayoutChanged(); }
  const std::vector<engine::Ref<MenuBodyRowElement>>& Rows() const { return rows_; }
  /// The row chosen by the best-row rule, or null.
  MenuBodyRowElement* BestRowNow() const;

 private:
  engine::Routine KeepBestRowNextFrame();

  std::vector<engine::Ref<MenuBodyRowElement>> rows_;
  BestRow bestRowBehaviour_ = BestRow::FirstCheapestOrUnrewarded;
  engine::ListenerToken busyToken_;
};

class MenuBodyRowElement : public MenuBodyRow {
  ENGINE_TYPE(MenuBodyRowElement, MenuBodyRow)

 public:
  struct RewardPreset {
    Common::Currency Currency = Common::Currency::Hard;
    int32_t Count = 0;
    template <class V>
    void Fields(V& v) {
      v("Currency", Currency);
      v("Count", Count);
    }
  };

  /// Spawns the reward swarm of a claimed element (screen position, currency, amount); the
  /// interface root connects it.
  inline static engine::PerEngineHook<void(engine::Vector2, Common::Currency, int32_t)>
      SpawnRewardSwarm;

  double BuyPrice = 0.0;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::Animator> iconAnimator;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::Text> count;
  engine::Ref<engine::ui::Slider> progress;
  engine::Ref<engine::GameObject> profitContent;
  engine::Ref<engine::ui::Image> profitIcon;
  engine::Ref<engine::ui::Text> profit;
  engine::Ref<engine::ui::Text> profitChange;
  engine::Ref<Common::UI::HoldableButton> buySoft;
  engine::Ref<engine::ui::Text> buyPrice;
  RewardPreset rewardValue;
  engine::Ref<engine::GameObject> rewardContent;
  engine::Ref<engine::ui::Text> rewardText;
  engine::Ref<engine::ui::Button> claimRewardButton;
  std::vector<engine::Ref<engine::GameObject>> vacantUI;
  std::vector<engine::Ref<engine::GameObject>> finishedUI;
  bool IsRewardClaimed = false;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("icon", icon);
    v("iconAnimator", iconAnimator);
    v("title", title);
    v("count", count);
    v("progress", progress);
    v("profitContent", profitContent);
    v("profitIcon", profitIcon);
    v("profit", profit);
    v("profitChange", profitChange);
    v("buySoft", buySoft);
    v("buyPrice", buyPrice);
    v("rewardValue", rewardValue);
    v("rewardContent", rewardContent);
    v("rewardText", rewardText);
    v("claimRewardButton", claimRewardButton);
    v("vacantUI", vacantUI);
    v("finishedUI", finishedUI);
  }

  void Init(MenuBodyElements& menuBody, Gameplay::Building* building, Data::Element* element);
  bool BuySoft(int32_t stepsCount);
  void SetBuy(bool value);
  void ClaimReward();
  void UpdateProgressInfo();
  void UpdatePriceInfo();
  void UpdateAllInfo() {
    UpdateProgressInfo();
    UpdatePriceInfo();
  }
  static int Compare(MenuBodyRowElement* left, MenuBodyRowElement* right);

  bool IsComplete() const { return currentStep_ >= stepsCount_; }
  Data::Element* GetElement() const;
  int32_t CurrentStep() const { return currentStep_; }
  int32_t StepsCount() const { return stepsCount_; }
  MenuBodyElements* ElementsBody() const;

  void OnEnable() override;

 private:
  const Data::balance::ElementBalance& Balance() const;
  bool IsThisElement(const std::string& buildingName, const Data::Element* element) const;
  const std::string& BuildingName() const;

  engine::Ref<Data::Element> element_;
  /// The buy button's colour while the player can afford the step.
  engine::Color buyColor_ = engine::Color::white;
  int32_t currentStep_ = 0;
  int32_t stepsCount_ = 0;
};

}  // namespace UI::Menu
