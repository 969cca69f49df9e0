// The game scene's start-up with the services: the advert wrapper, notifications, vibration
// and audio initialise in their places among the gameplay's controllers; then vibration
// follows the current building's elements: the last step of an element plays the element's
// pattern, and bricks of that element no longer vibrate.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/progress/progress.h"
#include "engine/platform/android_java.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/decorations/decoration.h"
#include "gameplay/pieces/buildable_bricks.h"
#include "gameplay/shop/shop_controller.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/haptics/vibrator.h"
#include "tests/gameplay/tower_content.h"
#include "tests/services/recording_java.h"
#include "tests/services/recording_sdk.h"

namespace services_test {
namespace {

using ::testing::ElementsAre;
using Utils::Vibrators::Vibrator;

class ServicesStartUpTest : public gameplay_test::TowerContent {
 protected:
  ~ServicesStartUpTest() override { Vibrator::SetActiveVibrator(nullptr); }
  RecordingJava* java_ = nullptr;
  RecordingSdk sdk_;
};

TEST_F(ServicesStartUpTest, TheServicesJoinTheStartUpInTheirPlacesAndVibrationFollowsTheElements) {
  gameplay_test::BuildingSpec hall;
  hall.name = "Hall";
  hall.sequences = {{{"Stone", 10}}, {{"Wood", 10}}};
  AddBuilding(hall);
  Finish();
  java_ = &static_cast<RecordingJava&>(
      engine::AndroidJava::Install(Engine(), std::make_unique<RecordingJava>()));
  Vibrator::SetActiveVibrator(nullptr);
  ASSERT_NE(StartGame(), nullptr);
  ASSERT_TRUE(RunUntilInitialized());

  std::vector<std::string> steps;
  for (const std::string& line : log_.Texts(engine::LogLevel::Info))
    if (line.rfind("Initializing ", 0) == 0) steps.push_back(line.substr(13));
  auto at = [&steps](const char* name) {
    return std::find(steps.begin(), steps.end(), name) - steps.begin();
  };
  for (const char* name :
       {"AdsWrapper", "NotificationsController", "VibrationController", "AudioController"})
    ASSERT_LT(at(name), static_cast<long>(steps.size())) << name;
  EXPECT_LT(
      at("UIController") < static_cast<long>(steps.size()) ? at("UIController") : at("FXManager"),
      at("AdsWrapper"));
  EXPECT_LT(at("AdsWrapper"), at("ShopController"));
  EXPECT_LT(at("ShopController"), at("NotificationsController"));
  EXPECT_LT(at("NotificationsController"), at("VibrationController"));
  EXPECT_EQ(at("AudioController"), static_cast<long>(steps.size()) - 1) << "audio comes last";
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "[VibrationController] active preset: Default"));
  // The gameplay's hooks reach the services now.
  EXPECT_TRUE(Gameplay::Decorations::Decoration::PlaySound);
  EXPECT_TRUE(Gameplay::BoostsController::LogHardEarning);
  EXPECT_TRUE(Gameplay::ShopController::LogIAP);
  // Analytics start a second after the start-up, then refresh one group a second.
  RunFor(3.5);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Session #1"));
  EXPECT_TRUE(sdk_.Has("event app_start session=1"));
  EXPECT_TRUE(sdk_.Has("property tutorial_finished=False"));
  EXPECT_TRUE(sdk_.Has("property buildings_count=0"));

  Vibrator::SetIsEnabled(true);
  Data::Progress& progress = *Data::Progress::Instance();
  Data::Element* stone = ElementNamed("Stone");
  StepFrames(1);
  java_->calls.clear();
  progress.SetElementStep("Hall", stone, 3);
  Gameplay::BuildableBricks::OnBrickAnimated.Invoke(stone, {});
  StepFrames(1);
  EXPECT_THAT(java_->calls,
              ElementsAre("hasVibrator", "hasVibrator", "hasAmplitudeControl",
                          "createOneShot 20 255", "vibrate <android.os.VibrationEffect>"));
  java_->calls.clear();
  progress.SetElementStep("Hall", stone, 10);
  Gameplay::BuildableBricks::OnBrickAnimated.Invoke(stone, {});
  StepFrames(1);
  EXPECT_THAT(java_->calls,
              ElementsAre("hasVibrator", "cancel", "hasVibrator", "hasAmplitudeControl",
                          "hasVibrator", "hasAmplitudeControl", "createWaveform [0 150 50 300] -1",
                          "vibrate <android.os.VibrationEffect>"));
}

}  // namespace
}  // namespace services_test
