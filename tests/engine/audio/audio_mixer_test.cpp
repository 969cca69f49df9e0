// Mixer groups, snapshots and exposed parameters, and the sources they steer, heard through the
// loopback device; without a device the engine keeps the sources' time itself.
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/engine_fixture.h"

namespace audio_test {
namespace {

using engine::AudioMixer;
using engine::AudioOutput;
using engine::AudioSource;

std::unique_ptr<AudioMixer> TestMixer() {
  auto mixer = std::make_unique<AudioMixer>();
  mixer->groups = {{"Master", ""}, {"Music", "Master"}, {"Effects", "Master"}};
  mixer->snapshots = {{"Silent", {{"Master", 0.0f, 1.0f}}},
                      {"MusicOnly", {{"Effects", 0.0f, 1.0f}}},
                      {"Half", {{"Music", 0.5f, 1.0f}}}};
  mixer->exposedParameters = {{"MusicGroupPitch", "Music"}};
  return mixer;
}

class AudioMixerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    mixer_ = TestMixer();
    tone_ = Tone(440.0, 1.0);
  }
  AudioSource& Source(const char* group, bool loop = true) {
    auto* source = engine::GameObject::Create(group).AddComponent<AudioSource>();
    source->clip = engine::Ref<engine::AudioClip>(*tone_);
    source->outputAudioMixerGroup = mixer_->FindGroup(group);
    source->loop = loop;
    return *source;
  }
  void Snapshot(int32_t index, float seconds = 0.0f) {
    const std::array<int32_t, 1> which{index};
    const std::array<float, 1> weight{1.0f};
    mixer_->TransitionToSnapshots(which, weight, seconds);
  }
  // A frame hands the sources their groups' values; the first 50 ms let OpenAL's gain ramp end.
  std::vector<float> Hear(double seconds) {
    StepFrames(1);
    AudioOutput::Render(2400);
    return AudioOutput::Render(static_cast<int32_t>(seconds * 48000));
  }
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<engine::AudioClip> tone_;
};

TEST_F(AudioMixerTest, SnapshotsLetTheirGroupsThrough) {
  ASSERT_TRUE(AudioOutput::OpenLoopback(48000));
  AudioSource& music = Source("Music");
  AudioSource& effects = Source("Effects");
  music.Play();
  effects.Play();
  const double both = Rms(Hear(0.2));
  EXPECT_GT(both, 0.05);

  Snapshot(0);  // Silent: the master group at 0 silences everything below it.
  EXPECT_LT(Rms(Hear(0.2)), 1e-5);

  Snapshot(1);  // MusicOnly
  effects.Stop();
  const double musicAlone = Rms(Hear(0.2));
  effects.Play();
  EXPECT_NEAR(Rms(Hear(0.2)), musicAlone, musicAlone * 0.02);

  Snapshot(2);  // Half the music, the effects at full volume
  music.Stop();
  const double effectsAlone = Rms(Hear(0.2));
  EXPECT_NEAR(effectsAlone, musicAlone, musicAlone * 0.02);
  effects.Stop();
  music.Play();
  EXPECT_NEAR(Rms(Hear(0.2)), musicAlone * 0.5, musicAlone * 0.02);
}

TEST_F(AudioMixerTest, TransitionsBlendByWeightOverTheirTime) {
  const int32_t music = mixer_->GroupIndex("Music");
  const std::array<int32_t, 2> which{0, 2};
  const std::array<float, 2> weights{1.0f, 3.0f};  // master 0.75, music 0.25 + 0.75 * 0.5
  mixer_->TransitionToSnapshots(which, weights, 1.0f);
  EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(music), 1.0f);
  RunFor(0.5);
  EXPECT_NEAR(mixer_->EffectiveVolume(mixer_->GroupIndex("Master")), 0.875f, 0.02f);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(mixer_->GroupIndex("Master")), 0.75f);
  EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(music), 0.75f * 0.625f);

  const std::array<float, 2> none{0.0f, 0.0f};
  mixer_->TransitionToSnapshots(which, none, 0.0f);  // no weight: nothing changes
  EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(music), 0.75f * 0.625f);
  EXPECT_FLOAT_EQ(mixer_->EffectiveVolume(-1), 1.0f);
}

TEST_F(AudioMixerTest, ExposedPitchChangesTheHeardFrequency) {
  ASSERT_TRUE(AudioOutput::OpenLoopback(48000));
  float pitch = 0.0f;
  EXPECT_TRUE(mixer_->GetFloat("MusicGroupPitch", pitch));
  EXPECT_FLOAT_EQ(pitch, 1.0f);
  EXPECT_FALSE(mixer_->SetFloat("NoSuchParameter", 2.0f));

  AudioSource& music = Source("Music");
  music.Play();
  EXPECT_NEAR(Frequency(Hear(0.5), 48000), 440.0, 440.0 * 0.005);
  ASSERT_TRUE(mixer_->SetFloat("MusicGroupPitch", 1.3f));
  EXPECT_NEAR(Frequency(Hear(0.5), 48000), 572.0, 572.0 * 0.005);
  // The source's own pitch multiplies the group's.
  music.pitch = 0.5f;
  EXPECT_NEAR(Frequency(Hear(0.5), 48000), 286.0, 286.0 * 0.005);
  ASSERT_TRUE(mixer_->ClearFloat("MusicGroupPitch"));
  EXPECT_NEAR(Frequency(Hear(0.5), 48000), 220.0, 220.0 * 0.005);
}

TEST_F(AudioMixerTest, WithoutADeviceTheEngineKeepsTheSourcesTime) {
  ASSERT_EQ(AudioOutput::kind(), AudioOutput::Kind::None);
  AudioSource& once = Source("Effects", false);
  AudioSource& looping = Source("Music", true);
  once.Play();
  looping.Play();
  RunFor(0.6);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_NEAR(once.time(), 0.6f, 0.05f);
  RunFor(0.5);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looping.isPlaying());
  // A group pitch of 2 plays the clip twice as fast.
  mixer_->SetFloat("MusicGroupPitch", 2.0f);
  looping.Play();
  RunFor(0.6);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_NEAR(looping.time(), 0.2f, 0.05f);
  looping.gameObject().SetActive(false);
  EXPECT_FALSE(looping.isPlaying());
}

TEST_F(AudioMixerTest, ASourceWithoutASoundPlaysNothing) {
  ASSERT_TRUE(AudioOutput::OpenLoopback(48000));
  AudioSource& source = Source("Music");
  source.clip = engine::Ref<engine::AudioClip>();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  engine::AudioClip empty;
  source.clip = engine::Ref<engine::AudioClip>(empty);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_LT(Rms(Hear(0.1)), 1e-6);
}

}  // namespace
}  // namespace audio_test
