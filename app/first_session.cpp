#include "app/first_session.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_screen.h"
#include "foundation/localisation/localize_text.h"
#include "ui/hud/loading.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/modals.h"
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

/// The buy button of the first element not yet complete.
Common::UI::HoldableButton* BuyButton() {
  engine::GameObject* body = engine::GameObject::Find(kElementsBody);
  auto* elements = body ? body->GetComponent<UI::Menu::MenuBodyElements>() : nullptr;
  if (!elements) return nullptr;
  for (const auto& row : elements->Rows())
    if (row && row->CurrentStep() < row->StepsCount() && row->buySoft &&
        row->buySoft->gameObject().activeInHierarchy())
      return row->buySoft.Get();
  return nullptr;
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
    case Milestone::HowToUseBoosters:
      return "HowToUseBoosters";
    case Milestone::BoostsRevealed:
      return "BoostsRevealed";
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
    // the one and does as shown for the other.
    if (UI::Modals::TutorialModal* window = OpenedHintWindow())
      co_await TapAt(Centre(*window->gameObject().FindChild("Panel/Button")));
    else if ((earn || PointerUnder(kGameplayView)) && UI::Modals::Modals::Count() == 0)
      co_await TapAt(Tower());
    else
      co_await engine::NextFrame{};
  }
  *held = true;
}

engine::Routine FirstSession::HoldUntil(std::function<bool()> done, bool* ok) {
  engine::Vector2& heldAt = holdAt_;
  const double until = engine::Time::time() + patience;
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
  // 1. The loading screen gives way to the goal of the game; its button closes it.
  co_await WaitFor(
      "the GameGoal window", [] { return !LoadingShown() && Window("GameGoal"); }, &ok);
  if (!ok) co_return;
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

  // 5. The boosts come out as the building grows; the time machine's window offers a free use.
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
  done_ = true;
  engine::Log::Info("First session: done");
}

}  // namespace app
