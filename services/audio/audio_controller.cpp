#include "services/audio/audio_controller.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/random/random.h"

ENGINE_REGISTER_TYPE(Audio::AudioController, "Audio.AudioController")

namespace Audio {

engine::AudioClip* PickClip(const Clips& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(clips.size())))]
      .Get();
}

engine::AudioClip* PickClip(const std::vector<std::string>& paths) {
  if (paths.empty()) return nullptr;
  const std::string& path =
      paths[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(paths.size())))];
  engine::Engine* engine = engine::Engine::Current();
  return engine ? engine->resources().Load<engine::AudioClip>(path) : nullptr;
}

bool AudioController::ReadSwitch(std::string_view key) {
  engine::Prefs& prefs = engine::Storage::Prefs();
  // A missing switch is written as off, so the player's first choice is the settings window's.
  if (!prefs.HasKey(key)) prefs.SetInt(key, defaultAudioValue);
  return prefs.GetInt(key, defaultAudioValue) > 0;
}

bool AudioController::SoundEnabled() {
  return ReadSwitch(KeySound);
}
bool AudioController::MusicEnabled() {
  return ReadSwitch(KeyMusic);
}

void AudioController::SetSoundEnabled(bool value) {
  engine::Storage::Prefs().SetInt(KeySound, value ? 1 : 0);
  if (AudioController* controller = _instance.Get()) controller->UpdateMixer();
}

void AudioController::SetMusicEnabled(bool value) {
  engine::Storage::Prefs().SetInt(KeyMusic, value ? 1 : 0);
  if (AudioController* controller = _instance.Get()) controller->UpdateMixer();
}

void AudioController::UpdateMixer() {
  engine::AudioMixer* target = mixer.Get();
  if (!target) return;
  const bool sound = SoundEnabled();
  const bool music = MusicEnabled();
  std::array<int32_t, 4> indices{};
  const std::array<float, 4> weights{!sound && !music ? 1.0f : 0.0f, sound && !music ? 1.0f : 0.0f,
                                     !sound && music ? 1.0f : 0.0f, sound && music ? 1.0f : 0.0f};
  for (size_t i = 0; i < indices.size(); ++i)
    indices[i] = i < snapshots.size() ? target->FindSnapshot(snapshots[i]) : -1;
  target->TransitionToSnapshots(indices, weights, snapshotTransition);
}

const engine::AudioMixerGroup& AudioController::GetOutputGroup(SoundGroup soundGroup) const {
  switch (soundGroup) {
    case SoundGroup::Gameplay:
      return gameplaySoundGroup;
    case SoundGroup::UserInterface:
      return uiSoundGroup;
    case SoundGroup::Currency:
      return currencySoundGroup;
    default:
      return masterSoundGroup;
  }
}

engine::AudioSource* AudioController::NewSource(const std::string& name, bool loop) {
  engine::AudioSource* source = nullptr;
  if (engine::Template* from = sourceTemplate.Get())
    source = engine::Instantiate<engine::AudioSource>(*from, &transform());
  if (!source) {
    engine::GameObject& object = engine::GameObject::Create(name, &transform());
    source = object.AddComponent<engine::AudioSource>();
  } else {
    source->gameObject().SetName(name);
  }
  source->loop = loop;
  return source;
}

void AudioController::PlaySound(const Clips& clips, SoundGroup soundGroup, bool forced) {
  if (clips.empty() || (!forced && !SoundEnabled())) return;
  if (engine::AudioClip* clip = PickClip(clips)) PlaySound(*clip, soundGroup);
}

void AudioController::PlaySound(const std::vector<std::string>& clips, SoundGroup soundGroup,
                                bool forced) {
  if (clips.empty() || (!forced && !SoundEnabled())) return;
  if (engine::AudioClip* clip = PickClip(clips)) PlaySound(*clip, soundGroup);
}

void AudioController::PlaySound(engine::AudioClip& clip, SoundGroup soundGroup) {
  std::erase_if(soundSources_, [](const engine::Ref<engine::AudioSource>& s) { return !s.Get(); });
  engine::AudioSource* source = nullptr;
  if (static_cast<int32_t>(soundSources_.size()) < poolSize) {
    source = NewSource("Sound", false);
  } else {
    // The oldest sound is cut off for the newest.
    source = soundSources_.front().Get();
    soundSources_.pop_front();
  }
  soundSources_.emplace_back(*source);
  source->clip = engine::Ref<engine::AudioClip>(clip);
  source->outputAudioMixerGroup = GetOutputGroup(soundGroup);
  source->Play();
}

void AudioController::PlayUniqueSound(const Clips& clips, SoundGroup soundGroup,
                                      bool allowSoundReplay) {
  if (!SoundEnabled() || clips.empty()) return;
  if (engine::AudioClip* clip = PickClip(clips)) PlayUnique(*clip, soundGroup, allowSoundReplay);
}

void AudioController::PlayUniqueSound(const std::vector<std::string>& clips, SoundGroup soundGroup,
                                      bool allowSoundReplay) {
  if (!SoundEnabled() || clips.empty()) return;
  if (engine::AudioClip* clip = PickClip(clips)) PlayUnique(*clip, soundGroup, allowSoundReplay);
}

void AudioController::PlayUnique(engine::AudioClip& clip, SoundGroup soundGroup,
                                 bool allowSoundReplay) {
  engine::Ref<engine::AudioSource>& slot = uniqueAudiosDictionary_[clip.id().Value()];
  engine::AudioSource* source = slot.Get();
  if (!source) {
    const std::string templateName = sourceTemplate.Get() ? sourceTemplate.Get()->name() : "Source";
    source = NewSource("[" + clip.name() + "] " + templateName, false);
    source->clip = engine::Ref<engine::AudioClip>(clip);
    slot = engine::Ref<engine::AudioSource>(*source);
  }
  source->outputAudioMixerGroup = GetOutputGroup(soundGroup);
  if (!source->isPlaying() || allowSoundReplay) source->Play();
}

std::vector<engine::AudioSource*> AudioController::PooledSources() const {
  std::vector<engine::AudioSource*> sources;
  for (const engine::Ref<engine::AudioSource>& s : soundSources_)
    if (s.Get()) sources.push_back(s.Get());
  return sources;
}

void AudioController::OnDestroy() {
  soundSources_.clear();
  uniqueAudiosDictionary_.clear();
  SingletonBehaviour::OnDestroy();
}

}  // namespace Audio
