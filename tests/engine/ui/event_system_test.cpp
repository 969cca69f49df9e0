#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/event_probes.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::ui::EventSystem;
using engine::ui::RectTransform;
using Events = std::vector<std::string>;

class EventSystemTest : public testing_support::EngineFixture {
 protected:
  EventSystemTest() {
    MainScene();
    // The journal is static and may still hold entries from an earlier test.
    Journal().clear();
    engine::ui::UIScreen::SetSize({1000, 1000});
    system = engine::GameObject::Create("EventSystem").AddComponent<EventSystem>();
    // Created first but drawn on top: sorting order decides, not creation.
    high = &MakeCanvas("High", 1);
    high->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    low = &MakeCanvas("Low", 0);
    low->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    // Covers 300 to 700 on both axes of the 1000 x 1000 screen.
    list = &Target("List", *low->rectTransform(), {500, 500}, {400, 400});
    list->gameObject().AddComponent<DragProbe>();
    // At (200, 200) from the list's corner, which is (500, 500) on the screen; it covers 450 to
    // 550.
    button = &Target("Button", *list, {200, 200}, {100, 100});
    button->gameObject().AddComponent<PressProbe>();
    // Lies at the same place as Under but on the other canvas, so a press at (800, 800) shows
    // which canvas wins.
    popup = &Target("Popup", *high->rectTransform(), {800, 800}, {100, 100});
    popup->gameObject().AddComponent<PressProbe>();
    under = &Target("Under", *low->rectTransform(), {800, 800}, {100, 100});
    under->gameObject().AddComponent<PressProbe>();
  }

  /// A hit area of `size` centred at `center` of its parent's rect (from its lower-left).
  RectTransform& Target(const std::string& name, RectTransform& parent, Vector2 center,
                        Vector2 size) {
    // Both anchors sit at the parent's lower-left corner, so the position counts from there and
    // the size is taken as given.
    auto& rt = MakeRect(name, &parent, {0, 0}, {0, 0}, size, center);
    rt.gameObject().AddComponent<HitArea>();
    return rt;
  }

  engine::InputState& In() { return *engine::Input::State(); }

  /// Steps one frame and returns the events it delivered.
  Events Frame() {
    Journal().clear();
    StepFrames(1);
    // Returned as a copy, so the next call can clear the journal without changing it.
    return Journal();
  }

  EventSystem* system = nullptr;
  engine::ui::Canvas* high = nullptr;
  engine::ui::Canvas* low = nullptr;
  RectTransform *list = nullptr, *button = nullptr, *popup = nullptr, *under = nullptr;
};

TEST_F(EventSystemTest, TapDeliversDownThenUpAndClickThenExit) {
  In().PointerDown(0, {500, 500});
  // The button has no drag handler, so the possible drag is announced to its parent, the list.
  EXPECT_EQ(Frame(), (Events{"Button:Enter", "Button:Down", "List:InitDrag"}));
  In().PointerUp(0, {500, 500});
  // Pointer 0 does not hover after its release, so Exit follows at once and the next frame is
  // empty.
  EXPECT_EQ(Frame(), (Events{"Button:Up", "Button:Click", "Button:Exit"}));
  EXPECT_EQ(Frame(), Events{});
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndTheReleaseFrameHasNoDrag) {
  In().PointerDown(0, {500, 500});
  Frame();
  In().PointerMove(0, {509, 500});  // 9 pixels: still a press
  EXPECT_EQ(Frame(), Events{});
  // 15 pixels from the press, where the 9 before were too few. The distance counts from the press
  // point, not from the last move.
  In().PointerMove(0, {515, 500});
  // The list takes the drag, so the button loses its press (up, and no click later).
  EXPECT_EQ(Frame(), (Events{"List:BeginDrag", "Button:Up", "List:Drag"}));
  In().PointerMove(0, {520, 500});
  EXPECT_EQ(Frame(), Events{"List:Drag"});
  In().PointerMove(0, {530, 500});
  // Move and release fall into one frame, so no further Drag is sent. The button under the pointer
  // takes no drops, so Drop goes up to the list, ahead of EndDrag.
  In().PointerUp(0, {530, 500});
  EXPECT_EQ(Frame(), (Events{"List:Drop", "List:EndDrag", "Button:Exit"}));
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectIsNoClick) {
  In().PointerDown(0, {500, 500});
  Frame();
  In().PointerMove(0, {100, 100});
  // (100, 100) is outside the list and far past the threshold, but the release is in the same
  // frame, so no drag begins either.
  In().PointerUp(0, {100, 100});
  EXPECT_EQ(Frame(), (Events{"Button:Up", "Button:Exit"}));
}

TEST_F(EventSystemTest, MouseHoverEntersAndExitsAsItMoves) {
  In().PointerMove(engine::kMousePointerId, {500, 500});
  EXPECT_EQ(Frame(), Events{"Button:Enter"});
  In().PointerMove(engine::kMousePointerId, {800, 800});
  // The old object is left before the new one is entered.
  EXPECT_EQ(Frame(), (Events{"Button:Exit", "Popup:Enter"}));
  // The mouse keeps hovering after a click.
  In().PointerDown(engine::kMousePointerId, {800, 800});
  In().PointerUp(engine::kMousePointerId, {800, 800});
  // No second Enter, since the mouse was already over the popup, and no Exit after the release.
  EXPECT_EQ(Frame(), (Events{"Popup:Down", "Popup:Up", "Popup:Click"}));
}

TEST_F(EventSystemTest, TheHigherCanvasTakesTheHitUnlessItsGroupLetsItThrough) {
  struct Case {
    bool blocks;
    Events expected;
  };
  const Case cases[] = {{true, {"Popup:Enter", "Popup:Down"}},
                        {false, {"Under:Enter", "Under:Down"}}};
  // The group sits on the root of the higher canvas and so governs the popup below it.
  auto& group = *high->gameObject().AddComponent<engine::ui::CanvasGroup>();
  for (const auto& c : cases) {
    group.SetBlocksRaycasts(c.blocks);
    In().PointerDown(0, {800, 800});
    EXPECT_EQ(Frame(), c.expected);
    // The release gets a frame of its own, unchecked, so the next case starts with no pointer
    // down.
    In().PointerUp(0, {800, 800});
    Frame();
  }
}

TEST_F(EventSystemTest, ScrollGoesToTheFirstScrollHandlerUpTheHierarchy) {
  In().Scroll(engine::kMousePointerId, {500, 500}, {0, 1});
  // The scroll also carries a position, which makes the mouse enter the button. The button has no
  // scroll handler, so its parent gets the event.
  EXPECT_EQ(Frame(), (Events{"Button:Enter", "List:Scroll"}));
}

TEST_F(EventSystemTest, AnObjectThatIsNoRaycastTargetLetsThePressThrough) {
  button->gameObject().GetComponent<HitArea>()->target = false;
  In().PointerDown(0, {500, 500});
  // The press lands on the list behind the button. Its probe has no enter or down handler, so only
  // the drag notice shows.
  EXPECT_EQ(Frame(), Events{"List:InitDrag"});
}

TEST_F(EventSystemTest, AnObjectScaledToNothingTakesNoPressAnywhere) {
  // Its flattened axis would otherwise read as the rect's centre, inside it, wherever the press.
  popup->transform().localScale = engine::Vector3::zero;
  for (const Vector2 at : {Vector2{800, 800}, Vector2{100, 900}}) {
    In().PointerDown(0, at);
    const Events events = Frame();
    EXPECT_TRUE(std::find(events.begin(), events.end(), "Popup:Down") == events.end());
    In().PointerUp(0, at);
    Frame();
  }
  popup->transform().localScale = engine::Vector3{1, 0, 1};
  In().PointerDown(0, {800, 800});
  EXPECT_EQ(Frame(), (Events{"Under:Enter", "Under:Down"}));
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirst) {
  engine::ui::PointerEventData data;
  auto names = [&](Vector2 at) {
    data.position = at;
    // A fresh list for each call keeps hits from different positions apart.
    std::vector<engine::ui::RaycastResult> hits;
    system->RaycastAll(data, hits);
    std::vector<std::string> found;
    for (const auto& h : hits)
      found.push_back(h.gameObject->name());
    return found;
  };
  // The child is drawn over its parent and comes first; across canvases the higher sorting order
  // does.
  EXPECT_EQ(names({500, 500}), (std::vector<std::string>{"Button", "List"}));
  EXPECT_EQ(names({800, 800}), (std::vector<std::string>{"Popup", "Under"}));
  EXPECT_EQ(names({50, 50}), std::vector<std::string>{});
  // A canvas without a raycaster takes no hits.
  high->gameObject().GetComponent<engine::ui::GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(names({800, 800}), std::vector<std::string>{"Under"});
}

TEST_F(EventSystemTest, SelectionIsClearedByAPressElsewhere) {
  system->SetSelectedGameObject(&button->gameObject());
  EXPECT_EQ(system->currentSelectedGameObject(), &button->gameObject());
  // This press lands on the popup, and the selected button loses the selection though nothing else
  // gains it.
  In().PointerDown(0, {800, 800});
  Frame();
  EXPECT_EQ(system->currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace ui_test
