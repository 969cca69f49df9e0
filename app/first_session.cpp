#include "app/first_session.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/math/vector3.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/collection_popup.h"
#include "ui/hud/loading.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/bonus_new_building_modal.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/modals/special_offer_modal.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/tutorial/tutorial_modal.h"

ENGINE_REGISTER_TYPE(app::FirstSession, "App.FirstSession")

namespace app {

namespace {

using UI::Tutorials::PointerHint;
using UI::Tutorials::ProgressBubble;

// One finger holds buy buttons, another taps, as a player holding with a thumb taps with the
// other hand.
constexpr int32_t kHoldFinger = 0;
constexpr int32_t kTapFinger = 1;
constexpr std::string_view kGameplayView = "/UI/GameplayView";
constexpr std::string_view kUpgradesTab = "/UI/Menu/Tabs/Upgrades";
constexpr std::string_view kElementsTab = "/UI/Menu/Tabs/Elements";
constexpr std::string_view kElementsBody = "/UI/Menu/Bodies/Elements";
constexpr std::string_view kDecorButton = "/UI/GameplayView/Decor";

engine::Vector2 Centre(const engine::GameObject& object) {
  const auto* rect = object.GetComponent<engine::ui::RectTransform>();
  if (!rect) return {};
  std::array<engine::Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

/// Above the bottom menu and below the header: the tower.
engine::Vector2 Tower() {
  const engine::Vector2 screen = engine::ui::UIScreen::size();
  return {screen.x * 0.5f, screen.y * 0.68f};
}

template <class T>
std::vector<T*> Shown() {
  return engine::Engine::Current()->scenes().FindObjectsOfType<T>(false);
}

bool Settled(const engine::GameObject& object) {
  return object.transform().localScale.get() == engine::Vector3::one;
}

/// The pointer hint that has swung in under the object at `path`, or null.
PointerHint* PointerUnder(std::string_view path) {
  for (PointerHint* pointer : Shown<PointerHint>()) {
    engine::Transform* parent = pointer->transform().parent();
    if (parent && parent->gameObject().Path() == path && Settled(pointer->gameObject()))
      return pointer;
  }
  return nullptr;
}

ProgressBubble* Bubble(std::string_view key) {
  for (ProgressBubble* bubble : Shown<ProgressBubble>())
    if (bubble->localizeText && bubble->localizeText->ID() == key) return bubble;
  return nullptr;
}

UI::Modals::TutorialModal* Window(std::string_view id) {
  for (UI::Modals::TutorialModal* window : Shown<UI::Modals::TutorialModal>())
    if (window->gameObject().name().starts_with(id) && !window->IsHiding()) return window;
  return nullptr;
}

/// A tutorial window that has finished opening, other than the goal of the game (which the
/// script answers as a milestone of its own).
UI::Modals::TutorialModal* OpenedHintWindow() {
  for (UI::Modals::TutorialModal* window : Shown<UI::Modals::TutorialModal>())
    if (!window->gameObject().name().starts_with("GameGoal") && !window->IsHiding() &&
        window->gameObject().FindChild("Panel") &&
        Settled(*window->gameObject().FindChild("Panel")))
      return window;
  return nullptr;
}

/// Shown at full size under an active object.
bool Visible(std::string_view path) {
  engine::GameObject* object = engine::GameObject::Find(path);
  return object && Settled(*object);
}

/// The free way of an open boost window, when it can be taken.
engine::GameObject* FreeWay() {
  for (engine::ui::Selectable* control : Shown<engine::ui::Selectable>())
    if (control->gameObject().Path().ends_with("Panel/Buttons/Free") && control->IsInteractable())
      return &control->gameObject();
  return nullptr;
}

bool LoadingShown() {
  UI::Loading* loading = UI::Loading::Kept();
  return loading && loading->gameObject().activeInHierarchy();
}

UI::Menu::MenuBodyElements* Elements() {
  engine::GameObject* body = engine::GameObject::Find(kElementsBody);
  return body ? body->GetComponent<UI::Menu::MenuBodyElements>() : nullptr;
}

/// The buy button of the first element not yet complete.
Common::UI::HoldableButton* BuyButton() {
  UI::Menu::MenuBodyElements* elements = Elements();
  if (!elements) return nullptr;
  for (const auto& row : elements->Rows())
    if (row && row->CurrentStep() < row->StepsCount() && row->buySoft &&
        row->buySoft->gameObject().activeInHierarchy())
      return row->buySoft.Get();
  return nullptr;
}

/// The object when it is shown and takes taps.
engine::GameObject* Tappable(engine::GameObject* object) {
  auto* control = object ? object->GetComponent<engine::ui::Selectable>() : nullptr;
  return control && object->activeInHierarchy() && control->IsInteractable() ? object : nullptr;
}

/// Every element of the building in the elements tab complete.
bool AllComplete() {
  UI::Menu::MenuBodyElements* elements = Elements();
  if (!elements || elements->Rows().empty()) return false;
  for (const auto& row : elements->Rows())
    if (!row || row->CurrentStep() < row->StepsCount()) return false;
  return true;
}

/// The claim button of a complete element's reward.
engine::GameObject* RewardToClaim() {
  UI::Menu::MenuBodyElements* elements = Elements();
  if (!elements) return nullptr;
  for (const auto& row : elements->Rows())
    if (row && row->claimRewardButton)
      if (engine::GameObject* button = Tappable(&row->claimRewardButton->gameObject()))
        return button;
  return nullptr;
}

/// The free way to the first building the collection popup offers, once the popup has faded in.
engine::GameObject* OfferedBuilding() {
  for (UI::CollectionPopup* popup : Shown<UI::CollectionPopup>())
    for (const auto& item : popup->BuildingButtons())
      if (item && item->ownForFree &&
          engine::ui::CanvasGroup::GroupAlpha(item->gameObject()) > 0.99f)
        if (engine::GameObject* button = Tappable(&item->ownForFree->gameObject())) return button;
  return nullptr;
}

/// Where the collection popup's bottom is on screen (pixels from the bottom), when there is one.
std::optional<float> PopupHeight() {
  for (UI::CollectionPopup* popup : Shown<UI::CollectionPopup>())
    return popup->transform().position().y;
  return std::nullopt;
}

/// A window of type T that has finished opening.
template <class T>
T* Opened() {
  for (T* window : Shown<T>()) {
    engine::GameObject* panel = window->gameObject().FindChild("Panel");
    if (!window->IsHiding() && panel && Settled(*panel)) return window;
  }
  return nullptr;
}

/// The button at `path` of a window of type T that has finished opening.
template <class T>
engine::GameObject* ButtonOf(std::string_view path) {
  T* window = Opened<T>();
  return window ? Tappable(window->gameObject().FindChild(path)) : nullptr;
}

/// The control a pointer has swung in under inside an opened window of type T.
template <class T>
engine::GameObject* PointedIn() {
  T* window = Opened<T>();
  if (!window) return nullptr;
  for (PointerHint* pointer : Shown<PointerHint>()) {
    engine::Transform* parent = pointer->transform().parent();
    if (!parent || !Settled(pointer->gameObject())) continue;
    for (engine::Transform* above = parent; above; above = above->parent())
      if (&above->gameObject() == &window->gameObject()) return Tappable(&parent->gameObject());
  }
  return nullptr;
}

engine::GameObject* FreeDecoration() {
  return PointedIn<UI::Modals::DecorModal>();
}

engine::GameObject* RatingClose() {
  return ButtonOf<UI::Modals::RateUsModal>("Panel/Close");
}

template <class T>
engine::GameObject* ClaimOf() {
  return ButtonOf<T>("Panel/ClaimButton");
}

/// The close button of the advert stand-in's window, while an advert covers the game.
engine::GameObject* AdvertClose() {
  for (engine::ui::Canvas* canvas : Shown<engine::ui::Canvas>())
    if (canvas->gameObject().name().starts_with("AdvertWindow"))
      return canvas->gameObject().FindChild("Panel/CloseButton");
  return nullptr;
}

/// A saved game that already owns the next building: the player is back after the first part.
bool Returning() {
  const Data::Progress* progress = Data::Progress::Instance();
  return progress && progress->OwnedBuildings().size() >= 2;
}

}  // namespace

std::string FirstSession::MilestoneName(Milestone milestone) {
  switch (milestone) {
    case Milestone::GameGoal:
      return "GameGoal";
    case Milestone::HowToBuild:
      return "HowToBuild";
    case Milestone::HowToBuildMore:
      return "HowToBuildMore";
    case Milestone::HowToUpgrade:
      return "HowToUpgrade";
    case Milestone::HowToDecorate:
      return "HowToDecorate";
    case Milestone::HowToUseBoosters:
      return "HowToUseBoosters";
    case Milestone::BoostsRevealed:
      return "BoostsRevealed";
    case Milestone::BuildingCompleted:
      return "BuildingCompleted";
    case Milestone::MillOwned:
      return "MillOwned";
    case Milestone::OfflineIncome:
      return "OfflineIncome";
  }
  return "?";
}

void FirstSession::Start() {
  StartCoroutine(Play());
}

void FirstSession::Reach(Milestone milestone) {
  reached_ = static_cast<int>(milestone);
  const std::string name = MilestoneName(milestone);
  engine::Log::Info("First session: " + name);
  if (onMilestone) onMilestone(milestone, name);
}

engine::Routine FirstSession::TapAt(engine::Vector2 at) {
  engine::Input::State()->PointerDown(kTapFinger, at);
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  engine::Input::State()->PointerUp(kTapFinger, at);
  co_await engine::NextFrame{};
  ++taps_;
}

engine::Routine FirstSession::WaitFor(std::string what, std::function<bool()> ready, bool* held,
                                      bool earn) {
  const double until = engine::Time::time() + patience;
  while (!ready()) {
    if (engine::Time::time() > until) {
      engine::Log::Error("First session stuck: " + what);
      stuck_ = true;
      done_ = true;
      *held = false;
      co_return;
    }
    // The tutorial may open a window or ask for taps on the tower at any time: a player reads
    // the one and does as shown for the other. An advert is closed as soon as it lets go, and a
    // special offer declined.
    if (engine::GameObject* close = AdvertClose())
      co_await TapAt(Centre(*close));
    else if (engine::GameObject* decline = ButtonOf<UI::Modals::SpecialOfferModal>("Panel/Close"))
      co_await TapAt(Centre(*decline));
    else if (UI::Modals::TutorialModal* window = OpenedHintWindow())
      co_await TapAt(Centre(*window->gameObject().FindChild("Panel/Button")));
    else if ((earn || PointerUnder(kGameplayView)) && UI::Modals::Modals::Count() == 0)
      co_await TapAt(Tower());
    else
      co_await engine::NextFrame{};
  }
  *held = true;
}

engine::Routine FirstSession::HoldUntil(std::function<bool()> done, bool* ok, float wait) {
  engine::Vector2& heldAt = holdAt_;
  const double until = engine::Time::time() + (wait > 0.0f ? wait : patience);
  Common::UI::HoldableButton* held = holding_ ? BuyButton() : nullptr;
  while (!done()) {
    if (engine::Time::time() > until) {
      Release();
      engine::Log::Error("First session stuck: holding a buy button");
      stuck_ = done_ = true;
      *ok = false;
      co_return;
    }
    Common::UI::HoldableButton* best = BuyButton();
    // A held button that runs out of coins stays pressed but buys nothing more.
    const bool holding = held && held == best && held->Interactable() &&
                         held->State() == Common::UI::HoldableButton::SelectionState::Pressed;
    if (UI::Modals::TutorialModal* window = OpenedHintWindow()) {
      Release();
      co_await TapAt(Centre(*window->gameObject().FindChild("Panel/Button")));
    } else if (!holding) {
      Release();
      co_await engine::NextFrame{};
      held = nullptr;
      holding_ = false;
      if (best && best->Interactable()) {
        held = best;
        heldAt = Centre(best->gameObject());
        engine::Input::State()->PointerDown(kHoldFinger, heldAt);
        holding_ = true;
      } else {
        co_await TapAt(Tower());
      }
    } else if (PointerUnder(kGameplayView)) {
      co_await TapAt(Tower());
    }
    co_await engine::NextFrame{};
  }
  *ok = true;
}

void FirstSession::Release() {
  if (holding_) engine::Input::State()->PointerUp(kHoldFinger, holdAt_);
  holding_ = false;
}

engine::Routine FirstSession::FollowPointer(std::string_view under, bool* done) {
  co_await WaitFor(
      "the pointer under " + std::string(under), [under] { return PointerUnder(under) != nullptr; },
      done);
  if (!*done) co_return;
  engine::GameObject* target = engine::GameObject::Find(under);
  // A button the player cannot afford yet: earn on the tower first.
  auto* control = target ? target->GetComponent<engine::ui::Selectable>() : nullptr;
  co_await WaitFor(
      "enough money for " + std::string(under),
      [control] { return !control || control->IsInteractable(); }, done, true);
  if (!*done || !target) co_return;
  co_await TapAt(Centre(*target));
}

engine::Routine FirstSession::Play() {
  bool ok = false;
  co_await WaitFor(
      "the game to start", [] { return !LoadingShown() && (Window("GameGoal") || Returning()); },
      &ok);
  if (!ok) co_return;
  if (Returning())
    co_await PlayReturn();
  else
    co_await PlayFirstPart();
  if (stuck_) co_return;
  done_ = true;
  engine::Log::Info("First session: done");
}

engine::Routine FirstSession::PlayFirstPart() {
  bool ok = false;
  // 1. The loading screen gives way to the goal of the game; its button closes it.
  co_await engine::WaitForSeconds(0.6f);
  Reach(Milestone::GameGoal);
  if (UI::Modals::TutorialModal* window = Window("GameGoal"))
    if (engine::GameObject* button = window->gameObject().FindChild("Panel/Button"))
      co_await TapAt(Centre(*button));
  co_await WaitFor(
      "the GameGoal window to close", [] { return UI::Modals::Modals::Count() == 0; }, &ok);
  if (!ok) co_return;

  // 2. The bubble asks to hold the buy button, and fills while it is held.
  co_await WaitFor(
      "the HowToBuild bubble", [] { return Bubble("Tutorial_HowToBuild") && BuyButton(); }, &ok);
  if (!ok) co_return;
  co_await engine::WaitForSeconds(0.6f);
  co_await HoldUntil(
      [] {
        ProgressBubble* bubble = Bubble("Tutorial_HowToBuild");
        return !bubble || bubble->Progress() >= 0.5f;
      },
      &ok);
  if (!ok) co_return;
  Reach(Milestone::HowToBuild);

  // 3. Holding on until the building has the steps HowToBuildMore counts down: the next element
  // when one is complete, and earning on the tower when the coins run out.
  co_await WaitFor(
      "the HowToBuildMore bubble", [] { return Bubble("Tutorial_HowToBuildMore"); }, &ok);
  if (!ok) co_return;
  co_await HoldUntil([] { return !Bubble("Tutorial_HowToBuildMore"); }, &ok);
  Release();
  if (!ok) co_return;
  Reach(Milestone::HowToBuildMore);

  // 4. The upgrades tab comes back with the pointer on it: the tab, the tap-income upgrade's buy
  // button, then the elements tab again.
  co_await WaitFor(
      "the pointer on the upgrades tab", [] { return PointerUnder(kUpgradesTab) != nullptr; }, &ok);
  if (!ok) co_return;
  Reach(Milestone::HowToUpgrade);
  co_await FollowPointer(kUpgradesTab, &ok);
  if (!ok) co_return;
  co_await FollowPointer(
      "/UI/Menu/Bodies/Upgrades/Viewport/Content/MoneySoftIncrement/Actions/Button (Soft)", &ok);
  if (!ok) co_return;
  co_await FollowPointer(kElementsTab, &ok);
  if (!ok) co_return;
  co_await WaitFor(
      "the pointer to leave", [] { return PointerUnder(kElementsTab) == nullptr; }, &ok);
  if (!ok) co_return;

  // 5. Past the cottage's first quarter the decoration lesson's window (answered on the way)
  // leaves a pointer on the decoration button, then one on a free decoration in its window.
  // Once it is owned and the window has closed, the rating window ends the lesson.
  co_await FollowPointer(kDecorButton, &ok);
  if (!ok) co_return;
  co_await WaitFor(
      "a free decoration pointed at", [] { return FreeDecoration() != nullptr; }, &ok);
  if (!ok) co_return;
  co_await TapAt(Centre(*FreeDecoration()));
  co_await WaitFor(
      "the decoration window to close", [] { return Shown<UI::Modals::DecorModal>().empty(); },
      &ok);
  if (!ok) co_return;
  co_await Answer("the rating window", &RatingClose, Milestone::HowToDecorate, &ok);
  if (!ok) co_return;

  // 6. The boosts come out as the building grows; the time machine's window offers a free use.
  co_await WaitFor(
      "the boosts panel",
      [] { return Visible("/UI/GameplayBoosts") && Visible("/UI/GameplayBoosts/TimeMachine"); },
      &ok);
  if (!ok) co_return;
  co_await engine::WaitForSeconds(0.6f);
  Reach(Milestone::HowToUseBoosters);
  co_await TapAt(Centre(*engine::GameObject::Find("/UI/GameplayBoosts/TimeMachine")));
  co_await WaitFor(
      "the time machine's free use", [] { return FreeWay() != nullptr; }, &ok);
  if (!ok) co_return;
  co_await engine::WaitForSeconds(0.6f);
  co_await TapAt(Centre(*FreeWay()));
  co_await WaitFor(
      "the boost window to close", [] { return UI::Modals::Modals::Count() == 0; }, &ok);
  if (!ok) co_return;
  // The collection tab joins once the building is three quarters built.
  co_await HoldUntil([] { return Visible("/UI/Menu/Tabs/Collection"); }, &ok);
  Release();
  if (!ok) co_return;
  Reach(Milestone::BoostsRevealed);

  // 8. The rest of the building, then its finale: the camera circles up the finished tower.
  // Once it has played, the collection popup over the building offers the next one.
  co_await Complete(&ok);
  if (!ok) co_return;
  co_await engine::WaitForSeconds(9.0f);
  co_await LookForOffer(&ok);
  if (!ok) co_return;
  Reach(Milestone::BuildingCompleted);
  co_await TapAt(Centre(*OfferedBuilding()));
  co_await Answer("the new building's bonus window", &ClaimOf<UI::Modals::BonusNewBuildingModal>,
                  Milestone::MillOwned, &ok);
  if (!ok) co_return;
  // A look at the upgrades and back to the new building's elements; with two buildings a tab
  // selection may bring an advert first.
  co_await FollowTab(kUpgradesTab, &ok);
  if (!ok) co_return;
  co_await FollowTab(kElementsTab, &ok);
  if (!ok) co_return;
  co_await WaitFor(
      "the new building's elements", [] { return BuyButton() != nullptr && !AdvertClose(); }, &ok);
}

engine::Routine FirstSession::PlayReturn() {
  bool ok = false;
  // 10. The income earned while away waits in its window.
  co_await Answer("the offline income's window", &ClaimOf<UI::Modals::BonusOfflineIncomeModal>,
                  Milestone::OfflineIncome, &ok);
}

engine::Routine FirstSession::Complete(bool* ok) {
  // Taps on rewards are counted: one that does not take its tap (scrolled out of sight) must not
  // keep the building from being built.
  int claims = 0;
  while (!AllComplete()) {
    co_await HoldUntil(
        [tries = &claims] { return AllComplete() || (*tries < 20 && RewardToClaim()); }, ok,
        600.0f);
    Release();
    if (!*ok) co_return;
    if (engine::GameObject* reward = RewardToClaim(); reward && claims < 20) {
      ++claims;
      co_await TapAt(Centre(*reward));
    }
  }
  for (int i = 0; i < 20 && RewardToClaim(); ++i)
    co_await TapAt(Centre(*RewardToClaim()));
  *ok = true;
}

engine::Routine FirstSession::Answer(std::string what, engine::GameObject* (*button)(),
                                     Milestone milestone, bool* ok) {
  co_await WaitFor(
      what, [button] { return button() != nullptr; }, ok);
  if (!*ok) co_return;
  co_await engine::WaitForSeconds(0.6f);
  Reach(milestone);
  if (engine::GameObject* claim = button()) co_await TapAt(Centre(*claim));
  co_await WaitFor(
      what + " to close", [] { return UI::Modals::Modals::Count() == 0; }, ok);
}

engine::Routine FirstSession::Drag(engine::Vector2 from, engine::Vector2 to) {
  constexpr int kSteps = 12;
  engine::Input::State()->PointerDown(kTapFinger, from);
  co_await engine::NextFrame{};
  for (int i = 1; i <= kSteps; ++i) {
    engine::Input::State()->PointerMove(kTapFinger,
                                        from + (to - from) * (static_cast<float>(i) / kSteps));
    co_await engine::NextFrame{};
  }
  // Held still before lifting, so the camera does not coast on.
  for (int i = 0; i < 10; ++i) {
    engine::Input::State()->PointerMove(kTapFinger, to);
    co_await engine::NextFrame{};
  }
  engine::Input::State()->PointerUp(kTapFinger, to);
  co_await engine::NextFrame{};
}

engine::Routine FirstSession::LookForOffer(bool* ok) {
  // Close to the finished building the popup is above the screen: the player zooms out with the
  // wheel and looks further up the tower until it shows above the menu.
  for (int i = 0; i < 4; ++i) {
    engine::Input::State()->Scroll(kTapFinger, Tower(), {0.0f, -1.0f});
    co_await engine::NextFrame{};
  }
  const double until = engine::Time::time() + patience;
  while (!OfferedBuilding()) {
    if (engine::Time::time() > until) {
      engine::Log::Error("First session stuck: the collection popup's next building");
      stuck_ = done_ = true;
      *ok = false;
      co_return;
    }
    const engine::Vector2 screen = engine::ui::UIScreen::size();
    const std::optional<float> height = PopupHeight();
    const engine::Vector2 high{screen.x * 0.5f, screen.y * 0.8f};
    const engine::Vector2 low{screen.x * 0.5f, screen.y * 0.62f};
    if (height && *height > screen.y * 0.72f)
      co_await Drag(high, low);
    else if (height && *height < screen.y * 0.5f)
      co_await Drag(low, high);
    else
      co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds(0.5f);
  *ok = true;
}

engine::Routine FirstSession::FollowTab(std::string_view tab, bool* ok) {
  co_await WaitFor(
      "an advert to close", [] { return AdvertClose() == nullptr; }, ok);
  if (!*ok) co_return;
  if (engine::GameObject* target = engine::GameObject::Find(tab)) co_await TapAt(Centre(*target));
  co_await engine::WaitForSeconds(0.5f);
}

}  // namespace app
