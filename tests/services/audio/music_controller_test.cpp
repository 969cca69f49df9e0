// The music's pitch follows the income-rate boosts: two running together with music speeds 1.1
// and 1.2 raise a rendered tone by 1.3 once the 2.5 s of smoothing have passed; other boosts
// leave it, and the end of the boosts brings it back.
#include "services/audio/music_controller.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/gameplay/economy_content.h"

namespace services_test {
namespace {

using Data::Progress;
using Data::Boosts::BoostType;

class MusicControllerTest : public gameplay_test::EconomyContent {
 protected:
  MusicControllerTest() {
    Write("Data/Boosts/IncomeX2",
          R"({"type": "Data.Boosts.IncomeRate", "rate": 2, "duration": 600, "musicSpeed": 1.1})");
    Write("Data/Boosts/IncomeX3",
          R"({"type": "Data.Boosts.IncomeRate", "rate": 3, "duration": 600, "musicSpeed": 1.2})");
    Start();
    SyncClock(true);
    Common::SyncTime::SetSyncedTime(kSyncedStart);
    EXPECT_TRUE(engine::AudioOutput::OpenLoopback(48000));
    engine::GameObject& boosts = engine::GameObject::Create("BoostsController");
    boosts.AddComponent<Gameplay::BoostsController>()->Init(&Progress());
    mixer_.groups = {{"Master", ""}, {"Music", "Master"}};
    mixer_.exposedParameters = {{"MusicGroupPitch", "Music"}};
    tone_ = audio_test::Tone(440.0, 2.0);
    engine::GameObject& object = engine::GameObject::Create("MusicController");
    object.SetActive(false);
    music_ = object.AddComponent<Audio::MusicController>();
    music_->playList = {engine::Ref<engine::AudioClip>(*tone_)};
    music_->mixer = engine::Ref<engine::AudioMixer>(mixer_);
    music_->musicGroup = mixer_.FindGroup("Music");
    object.SetActive(true);
  }
  static Progress::TemporalBoostInfo Running(BoostType type, const char* name) {
    Progress::TemporalBoostInfo info;
    info.type = type;
    info.name = name;
    info.startTime = kSyncedStart - 10;
    info.expireTime = kSyncedStart + 600;
    return info;
  }
  double HeardFrequency() {
    engine::AudioOutput::Render(4800);
    return audio_test::Frequency(engine::AudioOutput::Render(48000), 48000);
  }
  float Pitch() {
    float pitch = 0;
    mixer_.GetFloat("MusicGroupPitch", pitch);
    return pitch;
  }

  engine::AudioMixer mixer_;
  std::unique_ptr<engine::AudioClip> tone_;
  Audio::MusicController* music_ = nullptr;
};

TEST_F(MusicControllerTest, TwoIncomeBoostsRaiseThePitchByTheirSumWithinTwoAndAHalfSeconds) {
  ASSERT_EQ(music_->ActiveTrack(), tone_.get());
  ASSERT_TRUE(music_->Source()->isPlaying());
  EXPECT_NEAR(HeardFrequency(), 440.0, 2.0);

  music_->OnTemporalsChanged(
      {Running(BoostType::IncomeRate, "IncomeX2"), Running(BoostType::IncomeRate, "IncomeX3")});
  EXPECT_FLOAT_EQ(music_->TargetSpeed(), 1.3f);
  RunFor(0.5);
  const float early = Pitch();
  EXPECT_GT(early, 1.0f);
  EXPECT_LT(early, 1.3f);
  RunFor(2.1);
  EXPECT_FLOAT_EQ(Pitch(), 1.3f);
  EXPECT_NEAR(HeardFrequency(), 572.0, 572.0 * 0.01);

  // A boost that is not an income rate adds nothing; the end of all boosts is speed 1.
  music_->OnTemporalsChanged(
      {Running(BoostType::IncomeRate, "IncomeX3"), Running(BoostType::OfflineIncome, "Offline")});
  EXPECT_FLOAT_EQ(music_->TargetSpeed(), 1.2f);
  music_->OnTemporalsChanged({});
  RunFor(2.6);
  EXPECT_FLOAT_EQ(Pitch(), 1.0f);
  EXPECT_NEAR(HeardFrequency(), 440.0, 4.4);
}

TEST_F(MusicControllerTest, ATrackIsChosenAgainOnlyWhenAsked) {
  auto second = audio_test::Tone(330.0, 2.0);
  music_->playList.push_back(engine::Ref<engine::AudioClip>(*second));
  music_->SetActiveTrack(tone_.get());
  music_->PlayNext();
  EXPECT_EQ(music_->ActiveTrack(), second.get());
  music_->PlayNext();
  EXPECT_EQ(music_->ActiveTrack(), tone_.get());
  music_->PlayPrevious();
  EXPECT_EQ(music_->ActiveTrack(), second.get());
  EXPECT_TRUE(music_->Source()->loop);
  music_->SetActiveTrack(nullptr);
  EXPECT_FALSE(music_->Source()->isPlaying());
}

}  // namespace
}  // namespace services_test
