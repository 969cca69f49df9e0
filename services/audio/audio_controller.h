// AudioController: plays the game's sound effects through a pool of one-shot sources and one
// dedicated source per unique clip, routed to the mixer's four sound groups, and moves the
// mixer to the snapshot of the stored sound and music switches (both off on a fresh install).
// Clip collections are either clips of the content or resource paths of clips.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Audio {

using Clips = std::vector<engine::Ref<engine::AudioClip>>;

class AudioController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<AudioController> {
  ENGINE_TYPE(AudioController, Tolvenex::Helpers::Singletons::SingletonBehaviour<AudioController>)
 public:
  enum class SoundGroup : int32_t { Master = 0, Gameplay = 1, Currency = 2, UserInterface = 3 };

  static constexpr int32_t defaultAudioValue = 0;
  static constexpr std::string_view KeyMusic = "AudioController_Music";
  static constexpr std::string_view KeySound = "AudioController_Sound";
  static constexpr float snapshotTransition = 0.0625f;

  int32_t poolSize = 15;
  /// Cloned for every source; a plain source without one.
  engine::Ref<engine::Template> sourceTemplate;
  engine::Ref<engine::AudioMixer> mixer;
  engine::AudioMixerGroup masterSoundGroup, gameplaySoundGroup, currencySoundGroup, uiSoundGroup;
  /// Snapshot names in order: nothing, sound only, music only, sound and music.
  std::vector<std::string> snapshots;

  template <class V>
  void Fields(V& v) {
    v("poolSize", poolSize);
    v("sourceTemplate", sourceTemplate);
    v("mixer", mixer);
    v("masterSoundGroup", masterSoundGroup);
    v("gameplaySoundGroup", gameplaySoundGroup);
    v("currencySoundGroup", currencySoundGroup);
    v("uiSoundGroup", uiSoundGroup);
    v("snapshots", snapshots);
  }

  static bool SoundEnabled();
  static void SetSoundEnabled(bool value);
  static bool MusicEnabled();
  static void SetMusicEnabled(bool value);

  void Init() { UpdateMixer(); }
  void UpdateMixer();

  void PlaySound(const Clips& clips, SoundGroup soundGroup, bool forced);
  /// Clips named by resource path (the content definitions' clip lists).
  void PlaySound(const std::vector<std::string>& clips, SoundGroup soundGroup, bool forced);
  void PlaySound(engine::AudioClip& clip, SoundGroup soundGroup);
  void PlayUniqueSound(const Clips& clips, SoundGroup soundGroup, bool allowSoundReplay);
  void PlayUniqueSound(const std::vector<std::string>& clips, SoundGroup soundGroup,
                       bool allowSoundReplay);
  const engine::AudioMixerGroup& GetOutputGroup(SoundGroup soundGroup) const;

  /// The one-shot pool, oldest first (for tests).
  std::vector<engine::AudioSource*> PooledSources() const;

  void OnDestroy() override;

 private:
  engine::AudioSource* NewSource(const std::string& name, bool loop);
  void PlayUnique(engine::AudioClip& clip, SoundGroup soundGroup, bool allowSoundReplay);
  static bool ReadSwitch(std::string_view key);

  std::deque<engine::Ref<engine::AudioSource>> soundSources_;
  std::map<uint64_t, engine::Ref<engine::AudioSource>> uniqueAudiosDictionary_;  // by clip id
};

/// A live clip of `clips` drawn uniformly; null for an empty collection or a dead pick.
engine::AudioClip* PickClip(const Clips& clips);
engine::AudioClip* PickClip(const std::vector<std::string>& paths);

}  // namespace Audio
