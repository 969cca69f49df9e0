// The bottom menu as a player meets it: held buy buttons repeat purchases at a growing rate and
// keep the menu busy, tabs are tapped and share the strip's width.
#include "ui/hud/menu/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/menu/menu_body.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"

namespace menu_test {
namespace {

using Common::UI::HoldableButton;
using engine::Vector2;
using UI::Menu::Menu;
using UI::Menu::MenuBodyElements;
using UI::Menu::MenuBodyRow;
using UI::Menu::TabType;

class MenuTest : public widget_test::WidgetFixture {
 protected:
  MenuTest() {
    menu = &Widget<Menu>("Menu", {500, 150}, {1000, 300});
    body = &Widget<MenuBodyElements>("Body", {500, 150}, {1000, 300});
    body->Init(*menu, TabType::Elements, {0});
    menu->OnUIBusy.AddListener([this](bool busy) { busyEvents.push_back(busy); });
  }
  // The scene goes after the fixture's members; its last releases must not reach them.
  ~MenuTest() override { menu->OnUIBusy.RemoveAllListeners(); }

  /// A row whose buy button (at `at`) repeats `function` while held.
  std::pair<MenuBodyRow*, HoldableButton*> Row(const std::string& name, Vector2 at,
                                               MenuBodyRow::RepeatFunction function) {
    auto& button = Widget<HoldableButton>(name, at);
    auto* row = button.gameObject().AddComponent<MenuBodyRow>();
    row->Init(*body, nullptr);
    button.OnHold.AddListener([row, function](bool held) {
      row->SetRepeat(held ? function : MenuBodyRow::RepeatFunction{});
    });
    return {row, &button};
  }

  Menu* menu = nullptr;
  MenuBodyElements* body = nullptr;
  std::vector<bool> busyEvents;
};

TEST_F(MenuTest, AHeldButtonRepeatsAtAGrowingRateFromTheFrameAfterThePress) {
  std::vector<std::pair<int64_t, int32_t>> calls;
  int64_t frame = 0;
  Row("Buy", {500, 500}, [&](int32_t n) {
    calls.emplace_back(frame, n);
    return true;
  });
  In().PointerDown(engine::kMousePointerId, {500, 500});
  StepFrames(1);  // the press; the first purchase comes on the next frame
  EXPECT_TRUE(calls.empty());
  for (frame = 1; frame <= 60; ++frame)
    StepFrames(1);
  // 1 s at 60 fps while the rate grows from 3 to 7.7 per second.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls.front(), (std::pair<int64_t, int32_t>{1, 1}));
  for (const auto& call : calls)
    EXPECT_EQ(call.second, 1);
  // Once the rate passes the frame rate (about 12.1 s) some frames buy two at once.
  for (; frame <= 60 * 12; ++frame)
    StepFrames(1);
  for (const auto& call : calls)
    ASSERT_EQ(call.second, 1) << "frame " << call.first;
  for (; frame <= 60 * 13; ++frame)
    StepFrames(1);
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.second == 2; }));
  const size_t held = calls.size();
  Up({500, 500});
  StepFrames(10);
  EXPECT_EQ(calls.size(), held) << "releasing stops the purchases";
}

TEST_F(MenuTest, ARefusingFunctionIsCalledOnceEveryFrameWithOne) {
  std::vector<int32_t> calls;
  Row("Buy", {500, 500}, [&](int32_t n) {
    calls.push_back(n);
    return false;
  });
  Down({500, 500});
  StepFrames(30);
  EXPECT_EQ(calls, std::vector<int32_t>(30, 1));
}

TEST_F(MenuTest, EachRowHoldsAtMostOneBusyCause) {
  auto [rowA, buttonA] = Row("A", {300, 500}, [](int32_t) { return true; });
  auto [rowB, buttonB] = Row("B", {700, 500}, [](int32_t) { return true; });
  Down({300, 500});
  EXPECT_TRUE(menu->IsUIBusy());
  EXPECT_EQ(busyEvents, std::vector<bool>{true});
  // Row B's button turns not interactable while A is held: B held nothing, so it releases
  // nothing and the menu stays busy.
  buttonB->SetInteractable(false);
  EXPECT_TRUE(menu->IsUIBusy());
  EXPECT_EQ(menu->UIBusyCausesCount(), 1);
  // A second start on the same row retains nothing more.
  rowA->SetRepeat([](int32_t) { return true; });
  EXPECT_EQ(menu->UIBusyCausesCount(), 1);
  Up({300, 500});
  EXPECT_FALSE(menu->IsUIBusy());
  EXPECT_EQ(busyEvents, (std::vector<bool>{true, false}));
  rowB->SetRepeat(nullptr);
  EXPECT_EQ(menu->UIBusyCausesCount(), 0);
  EXPECT_EQ(busyEvents, (std::vector<bool>{true, false})) << "a row holding nothing is silent";
}

TEST_F(MenuTest, TheBusyCounterNeverFallsBelowZero) {
  menu->RetainUIBusy();
  menu->RetainUIBusy();
  menu->ReleaseUIBusy();
  EXPECT_TRUE(menu->IsUIBusy());
  menu->ReleaseUIBusy();
  menu->ReleaseUIBusy();
  EXPECT_FALSE(menu->IsUIBusy());
  EXPECT_EQ(busyEvents, (std::vector<bool>{true, true, false, false}));
}

// A strip of 1000 x 100 with four tabs made from templates, as the menu builds them.
class MenuTabs : public widget_test::WidgetFixture {
 protected:
  MenuTabs()
      : tab_("Tab", nlohmann::json::parse(R"({"name": "Tab", "components": [
          {"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"},
          {"type": "Engine.UI.Toggle", "isOn": false}, {"type": "UI.Menu.MenuTab"}]})")),
        body_("Body", nlohmann::json::parse(R"({"name": "Body", "components": [
          {"type": "Engine.UI.RectTransform"}, {"type": "UI.Menu.MenuBodyElements"}]})")) {
    auto& root =
        ui_test::MakeRect("Menu", canvas->rectTransform(), {0, 0}, {1, 0}, {0, 400}, {0, 200});
    menu = root.gameObject().AddComponent<Menu>();
    auto& strip = ui_test::MakeRect("Tabs", &root, {0, 1}, {0, 1}, {1000, 100}, {500, -50});
    strip.gameObject().AddComponent<engine::ui::ToggleGroup>();
    auto& bodies = ui_test::MakeRect("Bodies", &root, {0, 0}, {1, 1}, {0, -100}, {0, -50});
    menu->tabsContainer = engine::Ref<engine::ui::RectTransform>(strip);
    menu->bodiesContainer = engine::Ref<engine::Transform>(bodies.transform());
    menu->tabTemplate = engine::Ref<engine::Template>(tab_);
    for (TabType type :
         {TabType::Elements, TabType::Upgrades, TabType::Shop, TabType::Collection}) {
      UI::Menu::MenuSectionInfo section;
      section.type = type;
      section.Template = engine::Ref<engine::Template>(body_);
      menu->releaseBodies.push_back(section);
    }
    menu->OnTabSelected.AddListener([this](TabType type) { selected.push_back(type); });
    menu->BuildTabs();
    StepFrames(30);
  }
  ~MenuTabs() override { menu->OnTabSelected.RemoveAllListeners(); }

  float Width(size_t tab) {
    auto* rect = menu->Tabs()[tab]->Rect();
    return rect->anchorMax().x - rect->anchorMin().x;
  }
  /// The centre of a tab in screen pixels (the strip spans y 700..800... from its own rect).
  Vector2 Center(size_t tab) {
    auto* rect = menu->Tabs()[tab]->Rect();
    const float x = (rect->anchorMin().x + rect->anchorMax().x) / 2.0f * 1000.0f;
    return {x, 350.0f};
  }

  engine::Template tab_;
  engine::Template body_;
  Menu* menu = nullptr;
  std::vector<TabType> selected;
};

TEST_F(MenuTabs, TheSelectedTabIsWideAndTheOthersShareTheRestByTheStripHeight) {
  ASSERT_EQ(menu->Tabs().size(), 4u);
  EXPECT_EQ(menu->Tabs()[2]->gameObject().name(), "Shop");
  EXPECT_EQ(menu->SelectedTab(), menu->Tabs()[0].Get());
  EXPECT_NEAR(Width(0), 0.7f, 1e-4f);
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(Width(i), 0.1f, 1e-4f) << i;
  EXPECT_TRUE(menu->Tabs()[0]->Body()->gameObject().activeSelf());
  EXPECT_FALSE(menu->Tabs()[1]->Body()->gameObject().activeSelf());

  selected.clear();
  Tap(Center(2));
  StepFrames(30);
  EXPECT_EQ(selected, std::vector<TabType>{TabType::Shop});
  EXPECT_NEAR(Width(2), 0.7f, 1e-4f);
  EXPECT_NEAR(Width(0), 0.1f, 1e-4f);
  EXPECT_TRUE(menu->Tabs()[2]->Body()->gameObject().activeSelf());
  EXPECT_FALSE(menu->Tabs()[0]->Body()->gameObject().activeSelf());
  EXPECT_EQ(menu->ActiveMenuBody(), menu->Tabs()[2]->Body());

  // An inactive tab takes no width and the others close up.
  menu->Tabs()[3]->gameObject().SetActive(false);
  Tap(Center(0));
  StepFrames(30);
  EXPECT_NEAR(Width(0), 0.8f, 1e-4f);
  EXPECT_NEAR(Width(3), 0.0f, 1e-4f);
  EXPECT_NEAR(menu->Tabs()[1]->Rect()->anchorMin().x, 0.8f, 1e-4f);
}

TEST_F(MenuTabs, SelectingAHiddenDisabledOrUnknownTabChangesNothing) {
  selected.clear();
  menu->Tabs()[2]->transform().localScale = engine::Vector3::zero;
  menu->SelectTab(TabType::Shop);
  menu->Tabs()[2]->transform().localScale = engine::Vector3::one;
  menu->Tabs()[1]->Toggle()->SetInteractable(false);
  menu->SelectTab("Upgrades");
  menu->SelectTab("Nowhere");
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(menu->SelectedTab(), menu->Tabs()[0].Get());
  menu->SelectTab(TabType::Collection);
  EXPECT_EQ(selected, std::vector<TabType>{TabType::Collection});
}

}  // namespace
}  // namespace menu_test
