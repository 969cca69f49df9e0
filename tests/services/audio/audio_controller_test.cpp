// The game's sound through the content's mixer and controller, heard through the loopback
// device: the switches pick the snapshot, the pool cuts off its oldest sound, the currency
// sounds share one cooldown, and a control that is not interactable answers a click with its
// inactive clip (pointer events through the engine's input).
#include "services/audio/audio_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_screen.h"
#include "services/audio/sound_behaviours.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/services/recording_java.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace services_test {
namespace {

using Audio::AudioController;
using SoundGroup = Audio::AudioController::SoundGroup;
using audio_test::Frequency;
using audio_test::Rms;

class AudioControllerTest : public testing_support::EngineFixture {
 protected:
  AudioControllerTest() {
    MainScene();
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    EXPECT_TRUE(engine::AudioOutput::OpenLoopback(48000));
    controller_ = AudioController::Instance();
    effect_ = audio_test::Tone(660.0, 5.0);
    music_ = audio_test::Tone(220.0, 5.0);
  }
  engine::AudioSource& Music() {
    auto* source = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
    source->clip = engine::Ref<engine::AudioClip>(*music_);
    source->outputAudioMixerGroup = controller_->mixer->FindGroup("Music");
    source->loop = true;
    return *source;
  }
  std::vector<float> Hear() {
    RunFor(0.1);  // past the snapshot's transition
    engine::AudioOutput::Render(4800);
    return engine::AudioOutput::Render(24000);
  }
  engine::AudioClip* Clip(const char* path) {
    return Engine().resources().Load<engine::AudioClip>(path);
  }
  engine::AudioClip* LastPlayed() {
    const auto sources = controller_->PooledSources();
    return sources.empty() ? nullptr : sources.back()->clip.Get();
  }

  testing_support::TempDir data_;
  AudioController* controller_ = nullptr;
  std::unique_ptr<engine::AudioClip> effect_, music_;
};

TEST_F(AudioControllerTest, TheSwitchesChooseWhichGroupsAreHeard) {
  ASSERT_NE(controller_, nullptr);
  controller_->Init();
  // A fresh install stores both switches as off.
  EXPECT_TRUE(engine::Storage::Prefs().HasKey(AudioController::KeySound));
  EXPECT_EQ(engine::Storage::Prefs().GetInt(AudioController::KeyMusic, -1), 0);
  controller_->PlaySound(*effect_, SoundGroup::Gameplay);
  Music().Play();
  EXPECT_LT(Rms(Hear()), 1e-5) << "the nothing snapshot";

  AudioController::SetSoundEnabled(true);
  std::vector<float> heard = Hear();
  EXPECT_GT(Rms(heard), 0.01);
  EXPECT_NEAR(Frequency(heard, 48000), 660.0, 3.0) << "sound only";

  AudioController::SetSoundEnabled(false);
  AudioController::SetMusicEnabled(true);
  heard = Hear();
  EXPECT_GT(Rms(heard), 0.01);
  EXPECT_NEAR(Frequency(heard, 48000), 220.0, 1.0) << "music only";

  AudioController::SetSoundEnabled(true);
  EXPECT_GT(Rms(Hear()), Rms(heard) * 1.2) << "sound and music";
  // Off again: a sound that is not forced does not play at all.
  AudioController::SetSoundEnabled(false);
  const auto before = controller_->PooledSources().size();
  controller_->PlaySound(Audio::Clips{engine::Ref<engine::AudioClip>(*effect_)},
                         SoundGroup::Gameplay, false);
  EXPECT_EQ(controller_->PooledSources().size(), before);
}

TEST_F(AudioControllerTest, TheSixteenthOneShotTakesTheOldestSource) {
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  for (int i = 0; i < 16; ++i)
    clips.push_back(audio_test::Tone(300.0 + 20 * i, 2.0));
  for (int i = 0; i < 15; ++i)
    controller_->PlaySound(*clips[static_cast<size_t>(i)], SoundGroup::Currency);
  const std::vector<engine::AudioSource*> first = controller_->PooledSources();
  ASSERT_EQ(first.size(), 15u);
  controller_->PlaySound(*clips[15], SoundGroup::Currency);
  const std::vector<engine::AudioSource*> after = controller_->PooledSources();
  ASSERT_EQ(after.size(), 15u);
  EXPECT_EQ(after.back(), first.front());
  EXPECT_EQ(after.front(), first[1]);
  EXPECT_EQ(after.back()->clip.Get(), clips[15].get());
  for (engine::AudioSource* source : after)
    EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(after.back()->outputAudioMixerGroup.name, "Currency");
}

TEST_F(AudioControllerTest, ASoftAndAHardSwarmTenthOfASecondApartSoundOnce) {
  AudioController::SetSoundEnabled(true);
  StepFrames(1);  // the behaviours start listening
  Audio::CurrencySoundBehaviour::OnSpawnPledge.Invoke(Common::Pledge::Soft);
  RunFor(0.1);
  Audio::CurrencySoundBehaviour::OnSpawnPledge.Invoke(Common::Pledge::Hard);
  ASSERT_EQ(controller_->PooledSources().size(), 1u);
  EXPECT_EQ(LastPlayed(), Clip("Audio/Currency/SoftRetain"));
  // The ignored swarm did not restart the cooldown: 0.2 s after the first sound the next plays.
  RunFor(0.1);
  Audio::CurrencySoundBehaviour::OnDespawnPledge.Invoke(Common::Pledge::Hard);
  EXPECT_EQ(controller_->PooledSources().size(), 2u);
  EXPECT_EQ(LastPlayed(), Clip("Audio/Currency/HardRelease"));
  // A swarm of another pledge plays nothing but still restarts the cooldown.
  RunFor(0.15);
  Audio::CurrencySoundBehaviour::OnSpawnPledge.Invoke(Common::Pledge::Free);
  RunFor(0.1);
  Audio::CurrencySoundBehaviour::OnSpawnPledge.Invoke(Common::Pledge::Soft);
  EXPECT_EQ(controller_->PooledSources().size(), 2u);
}

TEST_F(AudioControllerTest, AButtonThatIsNotInteractableClicksWithItsInactiveClip) {
  AudioController::SetSoundEnabled(true);
  engine::ui::UIScreen::SetSize({1000, 1000});
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
  engine::ui::Canvas& canvas = ui_test::MakeCanvas("Canvas");
  canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
  auto& rect =
      ui_test::MakeRect("Button", canvas.rectTransform(), {0, 0}, {0, 0}, {200, 100}, {500, 500});
  rect.gameObject().AddComponent<engine::ui::Image>();
  auto* button = rect.gameObject().AddComponent<engine::ui::Button>();
  auto* sounds = rect.gameObject().AddComponent<Audio::UiSoundBehaviour>();
  sounds->onClick = {engine::Ref<engine::AudioClip>(*Clip("Audio/Ui/Click"))};
  sounds->onClickInactive = {engine::Ref<engine::AudioClip>(*Clip("Audio/Ui/ClickInactive"))};
  auto tap = [this] {
    engine::InputState& in = *engine::Input::State();
    in.PointerDown(0, {500, 500});
    StepFrames(1);
    in.PointerUp(0, {500, 500});
    StepFrames(1);
  };
  StepFrames(1);
  tap();
  EXPECT_EQ(LastPlayed(), Clip("Audio/Ui/Click"));
  button->SetInteractable(false);
  tap();
  EXPECT_EQ(LastPlayed(), Clip("Audio/Ui/ClickInactive"));
  EXPECT_EQ(controller_->PooledSources().size(), 2u);
  EXPECT_EQ(controller_->PooledSources().back()->outputAudioMixerGroup.name, "UserInterface");
}

TEST(DeviceAudio, TheMediaStreamsShareOfItsRange) {
  const struct {
    int32_t api, current, minimum, maximum;
    float volume;
    bool asksMinimum;
  } cases[] = {
      {28, 8, 1, 15, 0.5f, true},   // from API 28 the stream's own minimum
      {27, 6, 1, 15, 0.4f, false},  // before it the minimum is 0, never asked
      {30, 4, 4, 4, 0.0f, true},    // an empty range is silence, not a division by zero
      {24, 0, 0, 0, 0.0f, false},
  };
  for (const auto& c : cases) {
    RecordingJava java;
    java.apiLevel = c.api;
    java.streamVolume = c.current;
    java.streamMinVolume = c.minimum;
    java.streamMaxVolume = c.maximum;
    EXPECT_FLOAT_EQ(Audio::DeviceAudio::AndroidVolume(java), c.volume) << c.api;
    const bool asked =
        std::find(java.calls.begin(), java.calls.end(), "getStreamMinVolume 3") != java.calls.end();
    EXPECT_EQ(asked, c.asksMinimum) << c.api;
  }
}

}  // namespace
}  // namespace services_test
