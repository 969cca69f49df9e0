// Vibration against the Java side of an Android device of a chosen API level: what reaches the
// vibrator service for one-shots, patterns and presets, and the controller's one vibration per
// kind a frame, nothing at all while the switch is off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "gameplay/pieces/buildable_bricks.h"
#include "services/haptics/android_vibrator.h"
#include "services/haptics/vibration_controller.h"
#include "services/haptics/vibrator.h"
#include "services/haptics/vibrator_presets.h"
#include "tests/services/recording_java.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace services_test {
namespace {

using ::testing::ElementsAre;
using Utils::Vibrators::AndroidVibrator;
using Utils::Vibrators::OnBuildingVibrationHandler;
using Utils::Vibrators::VibrationController;
using Utils::Vibrators::Vibrator;
using Utils::Vibrators::VibratorPresets;

class VibrationTest : public testing_support::EngineFixture {
 protected:
  VibrationTest() {
    MainScene();
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
  }
  ~VibrationTest() override { Vibrator::SetActiveVibrator(nullptr); }

  // The device's vibrator becomes the process's; the calls of its construction are dropped.
  AndroidVibrator& Device(int32_t api, bool amplitudeControl) {
    auto java = std::make_unique<RecordingJava>();
    java->apiLevel = api;
    java->hasAmplitudeControl = amplitudeControl;
    java_ = std::move(java);
    auto vibrator = std::make_unique<AndroidVibrator>(*java_);
    AndroidVibrator& result = *vibrator;
    Vibrator::SetActiveVibrator(std::move(vibrator));
    java_->calls.clear();
    return result;
  }

  testing_support::TempDir data_;
  std::unique_ptr<RecordingJava> java_;
};

TEST_F(VibrationTest, OneShotsAndPatternsByApiLevelAndAmplitudeControl) {
  const struct {
    int32_t api;
    bool control;
    std::vector<std::string> oneShot, pattern;
  } cases[] = {
      {24,
       false,
       {"hasVibrator", "vibrate 20"},
       {"cancel", "hasVibrator", "vibrate [0 150 50 300] -1"}},
      {26,
       false,
       {"hasVibrator", "hasAmplitudeControl", "createOneShot 20 255",
        "vibrate <android.os.VibrationEffect>"},
       {"cancel", "hasVibrator", "hasAmplitudeControl", "hasVibrator", "hasAmplitudeControl",
        "createWaveform [0 150 50 300] -1", "vibrate <android.os.VibrationEffect>"}},
      {26,
       true,
       {"hasVibrator", "hasAmplitudeControl", "createOneShot 20 128",
        "vibrate <android.os.VibrationEffect>"},
       {"cancel", "hasVibrator", "hasAmplitudeControl", "hasVibrator", "hasAmplitudeControl",
        "createWaveform [0 150 50 300] [128 128 128 128] -1",
        "vibrate <android.os.VibrationEffect>"}},
  };
  for (const auto& c : cases) {
    AndroidVibrator& vibrator = Device(c.api, c.control);
    vibrator.Execute(20, 0.5f);  // 127.5 rounds to the even 128
    EXPECT_EQ(java_->calls, c.oneShot) << c.api << " " << c.control;
    java_->calls.clear();
    vibrator.Execute({0, 150, 50, 300}, -1, 0.5f);
    EXPECT_EQ(java_->calls, c.pattern) << c.api << " " << c.control;
  }
  AndroidVibrator& vibrator = Device(30, true);
  EXPECT_EQ(vibrator.Amplitude(0.0f), 1);  // never below 1
  EXPECT_EQ(vibrator.Amplitude(2.0f), 255);
  EXPECT_TRUE(vibrator.SupportPredefinedEffect());
}

TEST_F(VibrationTest, WithAJavaSideTheProcessVibratesThroughAndroid) {
  Vibrator::SetActiveVibrator(nullptr);
  EXPECT_NE(dynamic_cast<Utils::Vibrators::PseudoVibrator*>(Vibrator::ActiveVibrator()), nullptr);
  Vibrator::SetActiveVibrator(nullptr);
  auto& java = engine::AndroidJava::Install(Engine(), std::make_unique<RecordingJava>());
  auto* android = dynamic_cast<AndroidVibrator*>(Vibrator::ActiveVibrator());
  ASSERT_NE(android, nullptr);
  EXPECT_EQ(android->ApiLevel(), 26);
  Vibrator::Stop();  // without the switch: stopping never needs it
  EXPECT_EQ(static_cast<RecordingJava&>(java).calls.back(), "cancel");
}

TEST_F(VibrationTest, PresetsFollowTheDevice) {
  VibratorPresets presets;
  auto preset = [](const char* name, int32_t api, bool control, OnBuildingVibrationHandler on) {
    VibratorPresets::AndroidVibratorPreset p;
    p.name = name;
    p.minApiLevel = api;
    p.supportedAmplitudeControl = control;
    p.eventType = on;
    return p;
  };
  presets.androidPresets = {preset("Late", 30, true, OnBuildingVibrationHandler::OnStepDone),
                            preset("Later", 30, false, OnBuildingVibrationHandler::OnStepDone)};
  EXPECT_EQ(presets.GetSuitablePreset().name, "Default");  // the desktop's vibrator
  EXPECT_EQ(presets.GetSuitableAndroidPreset(Device(28, true)).name, "Default");
  presets.androidPresets = {
      preset("Plain", 21, false, OnBuildingVibrationHandler::OnStepDone),
      preset("Soft", 26, true, OnBuildingVibrationHandler::OnStepDone),
      preset("Hold", 26, true, OnBuildingVibrationHandler::OnBuyButtonPressed)};
  EXPECT_EQ(presets.GetSuitableAndroidPreset(Device(28, true)).name, "Hold");
  EXPECT_EQ(presets.GetSuitableAndroidPreset(Device(28, false)).name, "Plain");
  EXPECT_EQ(presets.GetSuitableAndroidPreset(Device(24, true)).name, "Plain");
  Device(28, true);
  EXPECT_EQ(presets.GetSuitablePreset().name, "Hold");
  EXPECT_EQ(VibratorPresets::Default.duration, 20);
}

TEST_F(VibrationTest, TheControllerVibratesOncePerKindAFrameAndNotAtAllWhenOff) {
  Device(26, false);
  VibratorPresets::Instance()->androidPresets.clear();  // the content's presets are the device's
  auto* controller = engine::GameObject::Create("Vibration").AddComponent<VibrationController>();
  controller->Init();
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "[VibrationController] active preset: Default"));
  StepFrames(1);
  java_->calls.clear();
  for (int i = 0; i < 10; ++i)
    Gameplay::BuildableBricks::OnBrickAnimated.Invoke(nullptr, {});
  StepFrames(1);
  EXPECT_THAT(java_->calls, ElementsAre()) << "a fresh install has vibration off";
  EXPECT_EQ(engine::Storage::Prefs().GetInt(Vibrator::Key, -1), 0);

  Vibrator::SetIsEnabled(true);
  for (int i = 0; i < 10; ++i)
    Gameplay::BuildableBricks::OnBrickAnimated.Invoke(nullptr, {});
  StepFrames(1);
  EXPECT_THAT(java_->calls,
              ElementsAre("hasVibrator", "hasVibrator", "hasAmplitudeControl",
                          "createOneShot 20 255", "vibrate <android.os.VibrationEffect>"));
  java_->calls.clear();
  StepFrames(1);
  EXPECT_THAT(java_->calls, ElementsAre());
  // The hold-to-repeat button vibrates only for a preset made for it.
  VibrationController::OnRepeatChanged.Invoke(true);
  StepFrames(1);
  EXPECT_THAT(java_->calls, ElementsAre());
}

}  // namespace
}  // namespace services_test
