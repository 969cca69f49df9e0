// The collection tab in the real game scene, touched through pointer events: buildings in their
// three areas, unlocked in order (free, for adverts, for a rising hard price) or by stars, and
// owned, as the new top of the tower, once the building in play is complete.
#include <gtest/gtest.h>

#include <string>

#include "data/progress/progress.h"
#include "foundation/extensions.h"
#include "gameplay/world/building.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/menu/menu_body_collection.h"
#include "ui/hud/menu/menu_body_elements.h"

namespace menu_test {
namespace {

using Action = UI::Menu::MenuItemBuilding::Action;
using Common::Currency;
using UI::Menu::MenuBodyCollection;
using UI::Menu::MenuItemBuilding;
using UI::Menu::TabType;

class CollectionInGame : public MenuGame {
 protected:
  MenuBodyCollection* Collection() { return Body<MenuBodyCollection>(TabType::Collection); }
  bool Boot() {
    return MenuGame::Boot([this] { return Collection() && !Collection()->Items().empty(); });
  }
  MenuItemBuilding& Item(const std::string& name) {
    MenuItemBuilding* item = Collection()->Item(name);
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }
  std::string Area(const std::string& name) {
    const engine::Transform* parent = Item(name).transform().parent();
    return parent ? parent->gameObject().name() : "";
  }
  /// Taps a part of a building's item ("Actions/Own", "." for the card itself).
  void TapItem(const std::string& name, const std::string& part) {
    engine::GameObject* object = Item(name).gameObject().FindChild(part);
    ASSERT_NE(object, nullptr) << part;
    ASSERT_TRUE(object->activeInHierarchy()) << name << " " << part;
    RunFor(1.0);  // the body's own scroll to the available area ends
    auto& rect = *object->GetComponent<engine::ui::RectTransform>();
    ScrollIntoView(rect, *Collection()->scrollRect);
    Tap(rect);
  }
};

TEST_F(CollectionInGame, ACompletedCottageOwnsTheMillThroughTheCollection) {
  WriteFinishedCottage();
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  Data::Progress& progress = *Data::Progress::Instance();
  MenuBodyCollection& body = *Collection();
  EXPECT_EQ(body.title->Arguments().at(0), Common::FormatArgument("1/4"));
  EXPECT_EQ(Area("Cottage"), "Finished");
  EXPECT_EQ(Item("Cottage").ActionState(), Action::None);
  // Two free buildings in line; the cottage is complete, so both can be taken now.
  for (const char* name : {"Mill", "Lighthouse"}) {
    EXPECT_EQ(Area(name), "Available") << name;
    EXPECT_TRUE(Item(name).IsVacant()) << name;
    EXPECT_EQ(Item(name).ActionState(), Action::OwnBuilding) << name;
  }
  EXPECT_FALSE(progress.IsBuildingVacant("Mill")) << "free vacancy lives in the item only";
  // The observatory waits for six stars.
  EXPECT_EQ(Area("Observatory"), "Unavailable");
  EXPECT_TRUE(Item("Observatory").uiAccessStars->activeSelf());
  EXPECT_EQ(Item("Observatory").unavailableCause->ID(), "Building_Access_Stars");
  EXPECT_EQ(Item("Observatory").unavailableCause->Arguments().at(0), Common::FormatArgument(6));
  EXPECT_TRUE(body.finishHint->gameObject().activeSelf());
  // Finished first, then the available ones, in sibling order within each area.
  EXPECT_EQ(body.Items().front()->Name(), "Cottage");
  EXPECT_LT(Item("Mill").transform().GetSiblingIndex(),
            Item("Lighthouse").transform().GetSiblingIndex());

  ASSERT_NO_FATAL_FAILURE(TapItem("Mill", "Actions/Own"));
  EXPECT_TRUE(progress.IsBuildingOwned("Mill"));
  EXPECT_EQ(GetMenu()->SelectedTab()->Type(), TabType::Elements);
  ASSERT_TRUE(Pump([this] {
    Gameplay::Building* current = Controller()->CurrentBuilding();
    return current && current->name() == "Mill";
  }));
  // The mill's start bonus window is claimed first: it covers the menu.
  ASSERT_TRUE(Pump([this] {
    return Engine().scenes().FindByPath("/BonusNewBuildingModal(0)/Panel/ClaimButton") != nullptr;
  }));
  StepFrames(30);
  ASSERT_NO_FATAL_FAILURE(TapPath("/BonusNewBuildingModal(0)/Panel/ClaimButton"));
  RunFor(1.0);
  auto* elements = Body<UI::Menu::MenuBodyElements>(TabType::Elements);
  ASSERT_EQ(elements->Rows().size(), 4u) << "the mill's elements";
  EXPECT_EQ(elements->Rows().front()->CurrentBuilding()->name(), "Mill");
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  // The mill is in play now: the collection offers to go on building it, the lighthouse waits.
  EXPECT_EQ(Item("Mill").ActionState(), Action::ContinueBuilding);
  EXPECT_TRUE(Item("Mill").completeProgress->gameObject().activeSelf());
  EXPECT_EQ(Item("Lighthouse").ActionState(), Action::None);
  EXPECT_EQ(body.title->Arguments().at(0), Common::FormatArgument("2/4"));

  Engine().Quit();
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Controller()->CurrentBuildingName(), "Mill");
  EXPECT_EQ(Data::Progress::Instance()->OwnedBuildings(),
            (std::vector<std::string>{"Cottage", "Mill"}));
}

TEST_F(CollectionInGame, BuildingsInLineAreFreeThenForAdvertsThenForARisingHardPrice) {
  ASSERT_NO_FATAL_FAILURE(WriteBuildings(1, 2, true, {"Granary", "Windmill"}));
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  // A new player's cottage is in play and unfinished.
  EXPECT_EQ(Area("Cottage"), "Available");
  EXPECT_EQ(Item("Cottage").ActionState(), Action::ContinueBuilding);
  EXPECT_EQ(Item("Mill").ActionState(), Action::None) << "free, but not before the cottage";
  EXPECT_TRUE(Item("Mill").IsVacant());
  EXPECT_EQ(Item("Lighthouse").ActionState(), Action::UnlockForAds);
  EXPECT_EQ(Item("Observatory").ActionState(), Action::UnlockForAds);
  EXPECT_EQ(Item("Granary").ActionState(), Action::UnlockForHard);
  EXPECT_EQ(Item("Windmill").ActionState(), Action::UnlockForHard);
  // The balance's hard series 100 x 1.5^i at terms 0 and 1.
  EXPECT_EQ(Item("Granary").UnlockForHardPriceAmount(), 100);
  EXPECT_EQ(Item("Windmill").UnlockForHardPriceAmount(), 150);
  EXPECT_EQ(Item("Windmill").unlockForHardPrice->text(), "150");
  EXPECT_EQ(Item("Lighthouse").unavailableCause->ID(), "Building_Access_Sequential");
  EXPECT_TRUE(Item("Lighthouse").unavailableUI->gameObject().activeSelf());
  EXPECT_FALSE(Item("Lighthouse").uiAccessStars->activeSelf());

  // Ten gems do not pay 100: the shop's hard-currency section is asked for, nothing unlocks.
  int shopAsked = 0;
  MenuItemBuilding::ShowShopHardModal = [&] { ++shopAsked; };
  Data::Progress& progress = *Data::Progress::Instance();
  ASSERT_NO_FATAL_FAILURE(TapItem("Granary", "Actions/Hard"));
  EXPECT_EQ(shopAsked, 1);
  EXPECT_FALSE(progress.IsBuildingVacant("Granary"));

  // Paid while the cottage is unfinished: vacant and stored, the tab stays, no action left.
  progress.AddMoney(Currency::Hard, 200);
  ASSERT_NO_FATAL_FAILURE(TapItem("Granary", "Actions/Hard"));
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Hard), 110);
  EXPECT_TRUE(progress.IsBuildingVacant("Granary"));
  EXPECT_FALSE(progress.IsBuildingOwned("Granary"));
  EXPECT_EQ(GetMenu()->SelectedTab()->Type(), TabType::Collection);
  EXPECT_EQ(Area("Granary"), "Available");
  EXPECT_EQ(Item("Granary").ActionState(), Action::None);
  // The rest of the line moved up: the windmill is the first hard one now.
  EXPECT_EQ(Item("Windmill").UnlockForHardPriceAmount(), 100);
  // Its card answers with the hint to finish the cottage first.
  ASSERT_TRUE(MenuItemBuilding::ShowMessage) << "the interface root shows it as a toast";
  std::vector<std::string> messages;
  MenuItemBuilding::ShowMessage = [&](const std::string& key) { messages.push_back(key); };
  ASSERT_NO_FATAL_FAILURE(TapItem("Granary", "."));
  EXPECT_EQ(messages, std::vector<std::string>{"Building_Vacant_Hint"});
  EXPECT_FALSE(progress.IsBuildingOwned("Granary"));
}

TEST_F(CollectionInGame, AStarBuildingOpensWithTheDecorationsOwnedInTotal) {
  WriteFinishedCottage();
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  Data::Progress& progress = *Data::Progress::Instance();
  for (int32_t decor = 0; decor < 5; ++decor)
    progress.OwnDecor("Cottage", decor);
  StepFrames(1);
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Elements));
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  EXPECT_EQ(Area("Observatory"), "Unavailable") << "five stars of six";
  EXPECT_EQ(Collection()->buildingsLevelsCount->text(),
            Common::Extensions::ToPrice(5, Common::Pledge::Star));
  EXPECT_EQ(Item("Cottage").decorCount->text(), "5<size=23>/6</size>");
  progress.OwnDecor("Cottage", 5);
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Elements));
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  EXPECT_EQ(Area("Observatory"), "Available");
  EXPECT_EQ(Item("Observatory").ActionState(), Action::OwnBuilding);
  // An owned card opens the building's decorations.
  std::string decorOf;
  MenuItemBuilding::ShowDecorModal = [&](const std::string& name) { decorOf = name; };
  ASSERT_NO_FATAL_FAILURE(TapItem("Cottage", "."));
  EXPECT_EQ(decorOf, "Cottage");
}

}  // namespace
}  // namespace menu_test
