#include "ui/hud/menu/menu_body_elements.h"

#include <algorithm>
#include <string>

#include "data/balance/balance.h"
#include "data/balance/building_balance.h"
#include "data/balance/element_balance.h"
#include "data/content/buildings.h"
#include "data/content/element.h"
#include "data/content/elements.h"
#include "data/progress/progress.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "foundation/extensions.h"
#include "foundation/localisation/localizator.h"
#include "gameplay/world/building.h"
#include "services/analytics/analytics.h"
#include "ui/hud/menu/menu.h"

ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyElements, "UI.Menu.MenuBodyElements")
ENGINE_REGISTER_TYPE(UI::Menu::MenuBodyRowElement, "UI.Menu.MenuBodyRowElement")

namespace UI::Menu {

using Common::Currency;

namespace {
const std::string kNoName;
const engine::Color kUnaffordable(0.68f, 0.68f, 0.66f, 1.0f);
}  // namespace

// ---- MenuBodyElements ----

void MenuBodyElements::Refill(Gameplay::Building* building) {
  for (const engine::Ref<MenuBodyRowElement>& row : rows_)
    if (MenuBodyRowElement* r = row.Get()) engine::Object::Destroy(&r->gameObject());
  rows_.clear();
  engine::Template* source = rowTemplate.Get();
  if (building && source) {
    for (Data::Element* element : building->Elements()) {
      MenuBodyRowElement* row = engine::Instantiate<MenuBodyRowElement>(*source, ItemsTransform());
      if (!row) continue;
      row->Init(*this, building, element);
      rows_.emplace_back(row);
    }
  }
  RefillSeparators(std::max<int32_t>(static_cast<int32_t>(rows_.size()) - 1, 0));
  OnLayoutChanged();
}

void MenuBodyElements::Sort() {
  MenuBody::Sort<MenuBodyRowElement>(ItemsTransform(), &MenuBodyRowElement::Compare, rows_);
  UpdateItemsSeparations();
}

void MenuBodyElements::CheckInteractables() {
  int32_t n = 0;
  for (const engine::Ref<MenuBodyRowElement>& row : rows_)
    if (const MenuBodyRowElement* r = row.Get(); r && r->Interactable) ++n;
  ReportInteractables(n);
}

void MenuBodyElements::OnLayoutChanged() {
  Menu* menu = GetMenu();
  if (menu && busyToken_) menu->OnUIBusy.RemoveListener(busyToken_);
  busyToken_ = {};
  if (!menu || !menu->IsMinimized()) {
    SetRowsVisible(true);
    return;
  }
  KeepBestRow();
  busyToken_ =
      menu->OnUIBusy.AddListener(*this, [this](bool busy) { OnBuyingProccessIsDone(busy); });
}

void MenuBodyElements::OnBuyingProccessIsDone(bool isBuying) {
  if (!isBuying) StartCoroutine(KeepBestRowNextFrame());
}

engine::Routine MenuBodyElements::KeepBestRowNextFrame() {
  co_await engine::WaitForSeconds(engine::Time::deltaTime());
  KeepBestRow();
}

MenuBodyRowElement* MenuBodyElements::BestRowNow() const {
  std::vector<MenuBodyRowElement*> list;
  for (const engine::Ref<MenuBodyRowElement>& row : rows_)
    if (MenuBodyRowElement* r = row.Get()) list.push_back(r);
  if (list.empty()) return nullptr;
  switch (bestRowBehaviour_) {
    case BestRow::FirstUncomplete: {
      for (MenuBodyRowElement* r : list)
        if (!r->IsComplete()) return r;
      return list.back();
    }
    case BestRow::FirstCheapestOrUnrewarded: {
      for (MenuBodyRowElement* r : list)
        if (r->IsComplete() && !r->IsRewardClaimed) return r;
      std::stable_sort(list.begin(), list.end(), [](MenuBodyRowElement* a, MenuBodyRowElement* b) {
        return a->BuyPrice < b->BuyPrice;
      });
      for (MenuBodyRowElement* r : list)
        if (!r->IsComplete()) return r;
      return list.back();
    }
  }
  return nullptr;
}

void MenuBodyElements::KeepBestRow() {
  const MenuBodyRowElement* best = BestRowNow();
  for (const engine::Ref<MenuBodyRowElement>& row : rows_)
    if (MenuBodyRowElement* r = row.Get()) r->gameObject().SetActive(r == best);
  for (const engine::Ref<engine::GameObject>& line : SeparationLines())
    if (engine::GameObject* o = line.Get()) o->SetActive(false);
}

// ---- MenuBodyRowElement ----

Data::Element* MenuBodyRowElement::GetElement() const {
  return element_.Get();
}

MenuBodyElements* MenuBodyRowElement::ElementsBody() const {
  return dynamic_cast<MenuBodyElements*>(Body());
}

const std::string& MenuBodyRowElement::BuildingName() const {
  const Gameplay::Building* building = CurrentBuilding();
  return building ? building->name() : kNoName;
}

const Data::balance::ElementBalance& MenuBodyRowElement::Balance() const {
  const Data::Balance* balance = Data::Balance::Instance();
  if (!balance) return *Data::balance::ElementBalance::Mock();
  return *(*(*balance)[BuildingName()])[element_.Get()];
}

bool MenuBodyRowElement::IsThisElement(const std::string& buildingName,
                                       const Data::Element* element) const {
  return element && element == element_.Get() && buildingName == BuildingName();
}

void MenuBodyRowElement::Init(MenuBodyElements& menuBody, Gameplay::Building* building,
                              Data::Element* element) {
  MenuBodyRow::Init(menuBody, building);
  element_ = engine::Ref<Data::Element>(element);
  if (element) gameObject().SetName(element->name());
  if (Data::Progress* p = Data::Progress::Instance()) {
    p->OnElementStepChanged.AddListener(
        *this, [this](const std::string& name, Data::Element* e, int32_t step) {
          if (!IsThisElement(name, e)) return;
          currentStep_ = step;
          UpdateAllInfo();
        });
    currentStep_ = p->GetElementStep(BuildingName(), element);
    p->OnMoneyChanged.AddListener(*this, [this](Currency currency, double) {
      if (currency == Currency::Soft) UpdatePriceInfo();
    });
    p->OnElementLevelChanged.AddListener(
        *this, [this](const std::string& name, Data::Element* e, int32_t) {
          if (IsThisElement(name, e)) UpdateProgressInfo();
        });
    p->OnElementRewardStatusChanged.AddListener(
        *this, [this](const std::string& name, Data::Element* e, bool) {
          if (IsThisElement(name, e)) UpdateAllInfo();
        });
  }
  if (engine::ui::Button* claim = claimRewardButton.Get()) {
    claim->onClick().RemoveAllListeners();
    claim->onClick().AddListener(*this, [this] { ClaimReward(); });
  }
  stepsCount_ = building ? building->GetStepsCount(element) : 0;
  if (engine::ui::Image* image = icon.Get()) {
    const Data::Buildings* definitions = Data::Buildings::Instance();
    const Data::Buildings::BuildingInfo* info =
        definitions ? (*definitions)[BuildingName()] : nullptr;
    const Data::Buildings::BuildingInfo::ElementInfo* entry = info ? (*info)[element] : nullptr;
    const engine::Color color = entry ? entry->Color() : engine::Color::white;
    bool colorable = false;
    if (const Data::Elements* catalogue = Data::Elements::Instance())
      image->SetSprite(catalogue->GetIcon(element, color, colorable));
    image->SetColor(colorable ? color : engine::Color::white);
  }
  if (Tolvenex::LocalizeText* t = title.Get(); t && element) t->SetID(element->name());
  if (Common::UI::HoldableButton* button = buySoft.Get()) {
    if (auto* face = button->gameObject().GetComponent<engine::ui::Graphic>())
      buyColor_ = face->color();
    button->OnHold.RemoveAllListeners();
    button->OnHold.AddListener(*this, [this](bool held) { SetBuy(held); });
    button->OnHold.AddListener(*this, [this](bool held) {
      if (engine::Animator* a = iconAnimator.Get()) {
        a->SetBool("IsHolding", held);
        a->SetTrigger("Update");
      }
    });
    button->OnHold.AddListener(*this, [this](bool held) {
      if (Gameplay::Building* b = CurrentBuilding()) b->SetFocused(element_.Get(), held);
    });
  }
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateAllInfo(); });
  UpdateProgressInfo();
  UpdatePriceInfo();
}

void MenuBodyRowElement::OnEnable() {
  if (element_.Get() && !(IsComplete() && IsRewardClaimed)) UpdateAllInfo();
}

void MenuBodyRowElement::SetBuy(bool value) {
  if (value)
    SetRepeat([this](int32_t n) { return BuySoft(n); });
  else
    SetRepeat(nullptr);
}

bool MenuBodyRowElement::BuySoft(int32_t stepsCount) {
  Data::Progress* p = Data::Progress::Instance();
  Gameplay::Building* building = CurrentBuilding();
  Data::Element* element = element_.Get();
  if (!p || !building || !element || stepsCount <= 0) return false;
  const int32_t step = p->GetElementStep(BuildingName(), element);
  const Data::balance::ElementBalance& balance = Balance();
  const double price = balance.GetPrice(step, stepsCount);
  if (!p->TryPayMoney(Currency::Soft, price)) return false;
  const int32_t placed = building->AddSteps(element, stepsCount, true, true);
  // Only the steps placed are paid for.
  if (placed < stepsCount)
    p->AddMoney(Currency::Soft, price - (placed > 0 ? balance.GetPrice(step, placed) : 0.0));
  return placed > 0;
}

void MenuBodyRowElement::ClaimReward() {
  Data::Progress* p = Data::Progress::Instance();
  Data::Element* element = element_.Get();
  if (!p || !element) return;
  p->SetElementRewardStatus(BuildingName(), element, true);
  p->AddMoney(rewardValue.Currency, rewardValue.Count);
  Utils::Analytics::LogHardEarning("MenuBodyRowElement_ClaimReward", rewardValue.Count);
  if (SpawnRewardSwarm) {
    const engine::Transform& from = profitIcon.Get() ? profitIcon->transform() : transform();
    const engine::Vector3 at = from.position();
    SpawnRewardSwarm(engine::Vector2{at.x, at.y}, rewardValue.Currency, rewardValue.Count);
  }
  engine::Log::Info("[" + element->name() + "] is Done! " + std::to_string(rewardValue.Count) +
                    " " + (rewardValue.Currency == Currency::Soft ? "Soft" : "Hard") +
                    " is added as a reward");
  UpdateProgressInfo();
  UpdatePriceInfo();
  if (MenuBody* body = Body()) body->OnLayoutChanged();
}

int MenuBodyRowElement::Compare(MenuBodyRowElement* left, MenuBodyRowElement* right) {
  const bool leftDone = left->IsComplete() && left->IsRewardClaimed;
  const bool rightDone = right->IsComplete() && right->IsRewardClaimed;
  if (leftDone != rightDone) return leftDone ? 1 : -1;
  const double a = left->Balance().GetPrice(0);
  const double b = right->Balance().GetPrice(0);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void MenuBodyRowElement::UpdateProgressInfo() {
  if (engine::ui::Text* t = count.Get())
    t->SetText(std::to_string(currentStep_) + "/" + std::to_string(stepsCount_));
  if (engine::ui::Slider* s = progress.Get()) {
    s->SetMinValue(0.0f);
    s->SetMaxValue(static_cast<float>(stepsCount_));
    s->SetValueWithoutNotify(static_cast<float>(currentStep_));
  }
  if (!element_.Get()) return;
  const double perStep = Balance().Profit();
  if (engine::ui::Text* t = profit.Get())
    t->SetText(Common::Extensions::ToPostfixNotationPerSecond(perStep * currentStep_, false));
  if (engine::ui::Text* t = profitChange.Get())
    t->SetText(Common::Extensions::ToPostfixNotationPerSecond(
        perStep * (currentStep_ + 1) - perStep * currentStep_, false));
  if (IsComplete() && IsRewardClaimed)
    if (MenuBody* body = Body()) body->Sort();
}

void MenuBodyRowElement::UpdatePriceInfo() {
  if (!element_.Get() || !isActiveAndEnabled()) return;
  const bool complete = IsComplete();
  if (engine::ui::Text* t = buyPrice.Get()) {
    BuyPrice = Balance().GetPrice(currentStep_);
    t->SetText(Common::Extensions::ToPostfixNotation(BuyPrice, false));
  }
  for (const engine::Ref<engine::GameObject>& o : vacantUI)
    if (o.Get()) o->SetActive(!complete);
  for (const engine::Ref<engine::GameObject>& o : finishedUI)
    if (o.Get()) o->SetActive(complete);
  Data::Progress* p = Data::Progress::Instance();
  if (engine::ui::Button* claim = claimRewardButton.Get()) {
    IsRewardClaimed = p && p->GetElementRewardStatus(BuildingName(), element_.Get());
    claim->gameObject().SetActive(complete && !IsRewardClaimed);
    if (engine::ui::Image* i = profitIcon.Get()) i->gameObject().SetActive(!IsRewardClaimed);
    if (engine::ui::Text* t = rewardText.Get()) t->SetText(std::to_string(rewardValue.Count));
  }
  if (engine::GameObject* o = profitContent.Get()) o->SetActive(!complete);
  if (engine::GameObject* o = rewardContent.Get()) o->SetActive(complete && !IsRewardClaimed);
  Interactable = false;
  if (Common::UI::HoldableButton* button = buySoft.Get()) {
    button->gameObject().SetActive(!complete);
    button->SetInteractable(p && p->IsEnoughMoney(Currency::Soft, BuyPrice));
    if (auto* face = button->gameObject().GetComponent<engine::ui::Graphic>())
      face->SetColor(button->Interactable() ? buyColor_ : kUnaffordable);
    Interactable = button->gameObject().activeSelf() && button->Interactable();
  }
  if (MenuBody* body = Body()) body->CheckInteractables();
}

}  // namespace UI::Menu
