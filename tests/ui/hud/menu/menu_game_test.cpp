// The bottom menu in the real game scene against the local services, touched through pointer
// events only: a new player holds the first element's buy button and the cottage grows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/balance/balance.h"
#include "data/balance/building_balance.h"
#include "data/balance/element_balance.h"
#include "data/content/element.h"
#include "data/progress/progress.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_elements.h"

namespace menu_test {
namespace {

using Common::Currency;
using UI::Menu::MenuBodyElements;
using UI::Menu::MenuBodyRowElement;

class MenuInGame : public MenuGame {
 protected:
  MenuBodyElements* Elements() { return Body<MenuBodyElements>(UI::Menu::TabType::Elements); }
  bool Boot() {
    return MenuGame::Boot([this] { return Elements() && !Elements()->Rows().empty(); });
  }
};

TEST_F(MenuInGame, HoldingTheFirstBuyButtonBuysCottageStepsThatARestartKeeps) {
  ASSERT_TRUE(Boot());
  Data::Progress& progress = *Data::Progress::Instance();
  // The selected tab is wide, the other as narrow as the strip is high.
  const auto& tabs = GetMenu()->Tabs();
  ASSERT_GE(tabs.size(), 3u);
  EXPECT_EQ(GetMenu()->SelectedTab(), tabs[0].Get());
  const engine::Rect strip = GetMenu()->tabsContainer->rect();
  const float narrow = strip.height / strip.width;
  EXPECT_NEAR(tabs[0]->Rect()->anchorMax().x - tabs[0]->Rect()->anchorMin().x,
              1.0f - narrow * static_cast<float>(tabs.size() - 1), 1e-4f);
  EXPECT_NEAR(tabs.back()->Rect()->anchorMax().x, 1.0f, 1e-4f);
  MenuBodyRowElement* row = Elements()->Rows().front().Get();
  ASSERT_NE(row, nullptr);
  Gameplay::Building* cottage = row->CurrentBuilding();
  ASSERT_NE(cottage, nullptr);
  EXPECT_EQ(cottage->name(), "Cottage");
  Data::Element* element = row->GetElement();
  const int32_t before = progress.GetElementStep("Cottage", element);
  ASSERT_LT(before, row->StepsCount());
  ASSERT_TRUE(row->buySoft->Interactable()) << "a new player can afford the first step";

  double paid = 0.0;
  double last = progress.GetMoney(Currency::Soft);
  progress.OnMoneyChanged.AddListener([&](Currency currency, double amount) {
    if (currency != Currency::Soft) return;
    if (amount < last) paid += last - amount;
    last = amount;
  });
  const engine::Vector2 at = testing_support::RectCentre(*row->buySoft->rectTransform());
  engine::Input::State()->PointerDown(0, at);
  StepFrames(1);
  EXPECT_TRUE(GetMenu()->IsUIBusy());
  RunFor(1.0);
  EXPECT_EQ(row->buySoft->State(), Common::UI::HoldableButton::SelectionState::Pressed);
  EXPECT_EQ(testing_support::RectCentre(*row->buySoft->rectTransform()), at);
  RunFor(4.0);
  engine::Input::State()->PointerUp(0, at);
  StepFrames(2);
  EXPECT_FALSE(GetMenu()->IsUIBusy());

  const int32_t after = progress.GetElementStep("Cottage", element);
  EXPECT_GT(after, before + 10) << "5 s of holding buy many steps";
  EXPECT_EQ(cottage->GetStep(element), after);
  EXPECT_EQ(row->CurrentStep(), after);
  const Data::balance::ElementBalance& balance =
      *(*(*Data::Balance::Instance())["Cottage"])[element];
  EXPECT_NEAR(paid, balance.GetPrice(before, after - before), 1e-6 * paid);
  EXPECT_EQ(row->count->text(), std::to_string(after) + "/" + std::to_string(row->StepsCount()));

  const std::string name = element->name();
  Engine().Quit();
  ASSERT_TRUE(Boot());
  MenuBodyRowElement* again = nullptr;
  for (const auto& r : Elements()->Rows())
    if (r->GetElement()->name() == name) again = r.Get();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->CurrentStep(), after);
  EXPECT_EQ(Data::Progress::Instance()->GetElementStep("Cottage", again->GetElement()), after);
  EXPECT_EQ(again->CurrentBuilding()->GetStep(again->GetElement()), after);
}

// A section takes milliseconds to make: the menu makes one a frame while the game loads, each
// with its tab off (a selection shows a body and may ask for an advert), and selects the first
// tab in the frame the gameplay starts.
TEST_F(MenuInGame, TheSectionsAreMadeOneAFrameWhileLoadingAndTheFirstIsSelectedAsPlayStarts) {
  // Waits for the services step frames between two looks: sections are counted against frames.
  size_t lastCount = 0, madeBeforePlay = 0;
  int64_t lastFrame = 0;
  bool moreThanOneAFrame = false, selectedBeforePlay = false, bodyShownBeforePlay = false;
  ASSERT_TRUE(GameOnServices::Boot([&] {
    UI::Menu::Menu* menu = GetMenu();
    Gameplay::GameplayController* controller = Controller();
    if (!menu) return false;
    const bool playing = controller && Common::InitFramework::IsInitialized(*controller);
    const size_t count = menu->Tabs().size();
    const int64_t frame = engine::Time::frameCount();
    if (!playing) {
      moreThanOneAFrame = moreThanOneAFrame || count - lastCount > size_t(frame - lastFrame);
      madeBeforePlay = count;
      selectedBeforePlay = selectedBeforePlay || menu->SelectedTab();
      for (const auto& tab : menu->Tabs())
        bodyShownBeforePlay = bodyShownBeforePlay || tab->Body()->gameObject().activeSelf();
    }
    lastCount = count;
    lastFrame = frame;
    return playing;
  }));
  UI::Menu::Menu* menu = GetMenu();
  const auto& tabs = menu->Tabs();
  ASSERT_EQ(tabs.size(), menu->releaseBodies.size());
  EXPECT_FALSE(moreThanOneAFrame);
  EXPECT_EQ(madeBeforePlay, tabs.size()) << "the loading screen stays long enough for all";
  EXPECT_FALSE(selectedBeforePlay);
  EXPECT_FALSE(bodyShownBeforePlay);
  EXPECT_TRUE(menu->IsBuilt());
  EXPECT_EQ(menu->SelectedTab(), tabs.front().Get());
  for (size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tabs[i]->Type(), menu->releaseBodies[i].Type());
    EXPECT_EQ(tabs[i]->Body()->gameObject().activeSelf(), i == 0);
  }
}

// The strip slides its tabs and the selection's tray when a tab is selected: every frame of the
// slide, and once it is over, what is drawn for each is drawn over its rect as it is then.
TEST_F(MenuInGame, ATabSelectedSlidesTheTabsAndTheTrayWithWhatIsDrawnForThem) {
  ASSERT_TRUE(Boot());
  const auto& tabs = GetMenu()->Tabs();
  ASSERT_GE(tabs.size(), 2u);
  std::vector<const engine::ui::Graphic*> faces;
  for (const auto& tab : tabs)
    faces.push_back(tab->gameObject().GetComponent<engine::ui::Graphic>());
  ASSERT_NE(GetMenu()->tabTray.Get(), nullptr);
  faces.push_back(GetMenu()->tabTray->gameObject().GetComponent<engine::ui::Graphic>());
  Tap(*tabs[1]->Rect());
  for (int frame = 0; frame < 40; ++frame) {
    StepFrames(1);
    for (const engine::ui::Graphic* face : faces) {
      ASSERT_NE(face, nullptr);
      SCOPED_TRACE(face->gameObject().name() + " at frame " + std::to_string(frame));
      const auto& v = face->mesh().vertices;
      ASSERT_FALSE(v.empty());
      engine::Vector2 low{v[0].position.x, v[0].position.y}, high = low;
      for (const auto& vertex : v) {
        low = engine::Vector2::Min(low, {vertex.position.x, vertex.position.y});
        high = engine::Vector2::Max(high, {vertex.position.x, vertex.position.y});
      }
      const engine::Rect rect = face->rectTransform()->rect();
      engine::Vector2 wantLow = rect.min(), wantHigh = rect.max();
      // A shadow is a copy of the mesh moved by its distance.
      if (const auto* shadow = face->gameObject().GetComponent<engine::ui::Shadow>()) {
        wantLow = engine::Vector2::Min(wantLow, rect.min() + shadow->effectDistance());
        wantHigh = engine::Vector2::Max(wantHigh, rect.max() + shadow->effectDistance());
      }
      EXPECT_NEAR(low.x, wantLow.x, 0.01f);
      EXPECT_NEAR(high.x, wantHigh.x, 0.01f);
      EXPECT_NEAR(low.y, wantLow.y, 0.01f);
      EXPECT_NEAR(high.y, wantHigh.y, 0.01f);
    }
  }
  EXPECT_EQ(GetMenu()->SelectedTab(), tabs[1].Get());
}

}  // namespace
}  // namespace menu_test
