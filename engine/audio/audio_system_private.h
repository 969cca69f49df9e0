// AudioSystem: the running engine's sound service. It owns the OpenAL device and context (when
// one is open), one OpenAL source per AudioSource that has played, one buffer per clip played,
// and the mixers in use. Once a frame it advances the mixers' transitions and hands each
// playing source the gain and pitch its group gives it, writing only what changed; OpenAL mixes
// on its own thread (or, for the loopback device, when asked to render).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/ref.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioSource;

class AudioSystem {
 public:
  /// The running engine's system, made (and hooked into the frame) on first use.
  static AudioSystem& Get();
  /// Null when the running engine has not made one (or no engine runs).
  static AudioSystem* Find();

  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool Open(AudioOutput::Kind kind, int32_t frequency);
  void Close();
  AudioOutput::Kind kind() const { return kind_; }
  int32_t frequency() const { return frequency_; }
  std::vector<float> Render(int32_t frames);
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  void Track(AudioMixer& mixer);
  void Play(AudioSource& source);
  void Stop(AudioSource& source);
  bool IsPlaying(const AudioSource& source);
  float Time(const AudioSource& source);
  void Release(AudioSource& source);

  /// The frame's work: transitions, then gains and pitches.
  void Update(float unscaledDeltaTime);
  /// Playing voices (for tests and the benchmark).
  int32_t playingCount();

 private:
  struct Voice {
    Ref<AudioSource> owner;
    uint32_t al = 0;  // OpenAL source name, 0 without a device
    bool playing = false;
    bool loop = false;
    double position = 0.0;  // seconds into the clip, kept without a device
    float length = 0.0f;
    float gain = -1.0f, pitch = -1.0f;  // as last written
    Ref<AudioMixer> mixer;
    int32_t group = -1;
  };
  struct Buffer {
    Ref<AudioClip> clip;
    uint32_t al = 0;
  };
  Voice* VoiceOf(const AudioSource& source);
  uint32_t BufferFor(AudioClip& clip);
  void Apply(Voice& voice, AudioSource& source, bool force);
  void ReleaseAll();

  AudioOutput::Kind kind_ = AudioOutput::Kind::None;
  int32_t frequency_ = 0;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void* renderSamples_ = nullptr;
  bool reportedNoDevice_ = false;
  float masterVolume_ = 1.0f;
  std::vector<Voice> voices_;
  std::vector<Buffer> buffers_;
  std::vector<Ref<AudioMixer>> mixers_;
};

}  // namespace engine
