// The frame thread's share of the sound: 15 one-shots and the music playing through the
// loopback device (OpenAL mixes elsewhere: on its own thread for a real device, only when asked
// to render for the loopback one, which this does not ask), a new one-shot every few frames
// taking the oldest source, and the music's pitch moving every frame as under a boost. One
// iteration is one engine frame with those calls; EmptyFrame is the same engine without sound,
// so the difference is the sound's share. The goal: at most 0.05 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/time/clock.h"

namespace audio_mix_bench {

std::unique_ptr<engine::AudioClip> Tone(double hz, double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * hz * i / 44100.0));
  return std::make_unique<engine::AudioClip>(std::move(samples), 1, 44100);
}

void AudioFrame(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  if (!engine::AudioOutput::OpenLoopback(48000)) {
    state.SkipWithError("no loopback device");
    return;
  }
  engine::AudioMixer mixer;
  mixer.groups = {{"Master", ""},
                  {"Gameplay", "Master"},
                  {"Currency", "Master"},
                  {"UserInterface", "Master"},
                  {"Music", "Master"}};
  mixer.snapshots = {{"All", {}}};
  mixer.exposedParameters = {{"MusicGroupPitch", "Music"}};
  const auto effect = Tone(660, 2.0);
  const auto music = Tone(220, 10.0);
  std::vector<engine::AudioSource*> pool;
  const char* groups[] = {"Gameplay", "Currency", "UserInterface"};
  for (int i = 0; i < 15; ++i) {
    auto* source = engine::GameObject::Create("Sound").AddComponent<engine::AudioSource>();
    source->clip = engine::Ref<engine::AudioClip>(*effect);
    source->outputAudioMixerGroup = mixer.FindGroup(groups[i % 3]);
    source->Play();
    pool.push_back(source);
  }
  auto* musicSource = engine::GameObject::Create("Music").AddComponent<engine::AudioSource>();
  musicSource->clip = engine::Ref<engine::AudioClip>(*music);
  musicSource->outputAudioMixerGroup = mixer.FindGroup("Music");
  musicSource->loop = true;
  musicSource->Play();
  size_t frame = 0;
  float pitch = 1.0f;
  for (auto _ : state) {
    if (++frame % 4 == 0) pool[frame / 4 % pool.size()]->Play();
    pitch = pitch > 1.29f ? 1.0f : pitch + 0.001f;
    mixer.SetFloat("MusicGroupPitch", pitch);
    engine.Step(1.0 / 60.0);
  }
  int32_t playing = musicSource->isPlaying() ? 1 : 0;
  for (engine::AudioSource* source : pool) playing += source->isPlaying() ? 1 : 0;
  state.counters["playing"] = playing;
  engine::AudioOutput::Close();
}

void EmptyFrame(benchmark::State& state) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine.scenes().CreateScene("Scenes/Bench");
  for (auto _ : state) engine.Step(1.0 / 60.0);
}

BENCHMARK(AudioFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace audio_mix_bench
