// MusicController: plays one looping track of the play list on the music group and raises the
// music's pitch (the mixer's "MusicGroupPitch") while income-rate boosts run, smoothly over
// 2.5 s: each frame moves from the last frame's value towards the target by the elapsed share.
#pragma once

#include <string_view>
#include <vector>

#include "data/progress/progress.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "gameplay/boosts/boosts_controller.h"

namespace Audio {

class MusicController : public Tolvenex::Helpers::Singletons::SingletonBehaviour<MusicController>,
                        public Common::IDependOnInit<Data::Progress>,
                        public Common::IDependOnInit<Gameplay::BoostsController> {
  ENGINE_TYPE(MusicController, Tolvenex::Helpers::Singletons::SingletonBehaviour<MusicController>)
 public:
  static constexpr std::string_view MusicGroupPitch = "MusicGroupPitch";
  static constexpr float smoothingSeconds = 2.5f;

  std::vector<engine::Ref<engine::AudioClip>> playList;
  engine::Ref<engine::Template> sourceTemplate;
  engine::Ref<engine::AudioMixer> mixer;
  engine::AudioMixerGroup musicGroup;

  template <class V>
  void Fields(V& v) {
    v("playList", playList);
    v("sourceTemplate", sourceTemplate);
    v("mixer", mixer);
    v("musicGroup", musicGroup);
  }

  engine::AudioClip* ActiveTrack() const { return activeTrack_.Get(); }
  void SetActiveTrack(engine::AudioClip* track);
  void Play(engine::AudioClip& clip);
  void PlayNext();
  void PlayPrevious();
  void SetMusicSpeed(float speed);
  void ResetMusicSpeed() { SetMusicSpeed(1.0f); }
  /// The pitch the running smoothing moves to (1 when none ran).
  float TargetSpeed() const { return targetSpeed_; }
  engine::AudioSource* Source() const { return musicSource_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnTemporalsChanged(const Data::Progress::Boosts& boosts);

 private:
  engine::Routine SmoothMusicSpeed(float target);
  void Step(int32_t delta);

  engine::Ref<engine::AudioClip> activeTrack_;
  engine::Ref<engine::AudioSource> musicSource_;
  engine::Coroutine smoothMusicSpeedCoroutine_;
  float targetSpeed_ = 1.0f;
};

}  // namespace Audio
