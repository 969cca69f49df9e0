// The developer tab in the real game scene, present only when the running game adds its
// section, its buttons tapped through pointer events.
#include <gtest/gtest.h>

#include <string>

#include "data/progress/progress.h"
#include "engine/audio/audio_clip.h"
#include "gameplay/world/building.h"
#include "services/audio/music_controller.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/menu/menu_body_cheats.h"

namespace menu_test {
namespace {

using Common::Currency;
using UI::Menu::MenuBodyCheats;
using UI::Menu::TabType;

class CheatsInGame : public MenuGame {
 protected:
  ~CheatsInGame() override { UI::Menu::Menu::AddSections = nullptr; }
  void TapCheat(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(TapPath("/UI/Menu/Bodies/Cheats/Viewport/Content/" + name));
  }
  std::string Track() {
    const engine::AudioClip* track = Audio::MusicController::Instance()->ActiveTrack();
    return track ? track->name() : "";
  }
};

TEST_F(CheatsInGame, APlayersRunHasNoCheatsTab) {
  ASSERT_TRUE(Boot());
  for (const auto& tab : GetMenu()->Tabs())
    EXPECT_NE(tab->Type(), TabType::Cheats);
  EXPECT_EQ(Engine().scenes().FindByPath("/UI/Menu/Tabs/Cheats"), nullptr);
}

TEST_F(CheatsInGame, TheDeveloperTabAddsStepsAndMoneyAndStepsThroughTheMusic) {
  UI::Menu::Menu::AddSections = &MenuBodyCheats::AddSection;
  ASSERT_TRUE(Boot());
  ASSERT_EQ(GetMenu()->Tabs().back()->Type(), TabType::Cheats);
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Cheats));
  Data::Progress& progress = *Data::Progress::Instance();
  Gameplay::Building& cottage = *Controller()->CurrentBuilding();
  const int32_t steps = cottage.Step();
  ASSERT_NO_FATAL_FAILURE(TapCheat("Grid/AddSteps 10"));
  EXPECT_EQ(cottage.Step(), steps + 10);
  EXPECT_EQ(progress.GetBuildingStep("Cottage"), steps + 10);

  const double soft = progress.GetMoney(Currency::Soft);
  ASSERT_NO_FATAL_FAILURE(TapCheat("Grid/AddMoneySoft"));
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Soft), soft * 10);
  ASSERT_NO_FATAL_FAILURE(TapCheat("Grid/SubMoneyHard"));
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Hard), 1.0);

  // Next is the following track, previous the one before.
  auto& music = *Audio::MusicController::Instance();
  ASSERT_EQ(music.playList.size(), 3u);
  music.SetActiveTrack(music.playList[1].Get());
  ASSERT_NO_FATAL_FAILURE(TapCheat("Song/Next"));
  EXPECT_EQ(Track(), music.playList[2]->name());
  auto* body = Body<MenuBodyCheats>(TabType::Cheats);
  EXPECT_EQ(body->activeSongText->text(), Track());
  ASSERT_NO_FATAL_FAILURE(TapCheat("Song/Prev"));
  ASSERT_NO_FATAL_FAILURE(TapCheat("Song/Prev"));
  EXPECT_EQ(Track(), music.playList[0]->name());
  EXPECT_EQ(body->activeSongText->text(), Track());
}

}  // namespace
}  // namespace menu_test
