// AudioSource: plays a clip into a mixer group (or straight to the output without one), once
// or looping, at its own volume and pitch times those of the group. Stopped when disabled.
// Without an open output device the engine keeps time for it, so isPlaying reads the same.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace engine {

class AudioSource : public Behaviour {
  ENGINE_TYPE(AudioSource, Behaviour)

 public:
  Ref<AudioClip> clip;
  AudioMixerGroup outputAudioMixerGroup;
  bool loop = false;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool playOnAwake = false;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("loop", loop);
    v("pitch", pitch);
    v("volume", volume);
    v("playOnAwake", playOnAwake);
  }

  /// Starts the clip from its beginning (also when it was playing). Nothing plays without a
  /// clip, with an empty one, or on a disabled source.
  void Play();
  void Stop();
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  int32_t voice_ = -1;  // the audio system's slot for this source, -1 before the first play
};

}  // namespace engine
