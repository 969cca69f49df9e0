#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system_private.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
  return Engine::Current()->Service<AudioSystem>([] { return std::make_shared<AudioSystem>(); });
}

AudioSystem* AudioSystem::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindService<AudioSystem>() : nullptr;
}

AudioSystem::AudioSystem() {
  Engine::Current()->AddFrameHook([this] { Update(Time::unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
  Close();
}

bool AudioSystem::Open(AudioOutput::Kind kind, int32_t frequency) {
  Close();
  if (kind == AudioOutput::Kind::None) return true;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (kind == AudioOutput::Kind::Device) {
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
    if (!context) {
      if (device) alcCloseDevice(device);
      if (!reportedNoDevice_) Log::Warning("Audio: no output device; the game runs silent");
      reportedNoDevice_ = true;
      return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    frequency_ = rate;
  } else {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      Log::Error("Audio: OpenAL has no loopback device");
      return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device = open ? open(nullptr) : nullptr;
    if (!device || !render) {
      Log::Error("Audio: the loopback device cannot be opened");
      return false;
    }
    // Plain stereo without a limiter, so what tests measure is the mix itself.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    context = alcCreateContext(device, attributes);
    if (!context) {
      alcCloseDevice(device);
      Log::Error("Audio: the loopback device refuses stereo float output");
      return false;
    }
    renderSamples_ = reinterpret_cast<void*>(render);
    frequency_ = frequency;
  }
  alcMakeContextCurrent(context);
  alListenerf(AL_GAIN, masterVolume_);
  device_ = device;
  context_ = context;
  kind_ = kind;
  // What played before the device opened is not heard: it starts again at its next play.
  for (Voice& voice : voices_)
    voice.playing = false;
  return true;
}

void AudioSystem::ReleaseAll() {
  for (Voice& voice : voices_) {
    if (voice.al) alDeleteSources(1, &voice.al);
    voice.al = 0;
    voice.playing = false;
  }
  for (Buffer& buffer : buffers_)
    if (buffer.al) alDeleteBuffers(1, &buffer.al);
  buffers_.clear();
}

void AudioSystem::Close() {
  if (!device_) return;
  ReleaseAll();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  device_ = nullptr;
  context_ = nullptr;
  renderSamples_ = nullptr;
  kind_ = AudioOutput::Kind::None;
  frequency_ = 0;
}

std::vector<float> AudioSystem::Render(int32_t frames) {
  if (kind_ != AudioOutput::Kind::Loopback || frames <= 0) return {};
  for (Voice& voice : voices_)
    if (AudioSource* source = voice.owner.Get(); source && voice.playing)
      Apply(voice, *source, false);
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(static_cast<ALCdevice*>(device_),
                                                           out.data(), frames);
  return out;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (context_) alListenerf(AL_GAIN, masterVolume_);
}

void AudioSystem::Track(AudioMixer& mixer) {
  for (const Ref<AudioMixer>& known : mixers_)
    if (known.Get() == &mixer) return;
  mixers_.emplace_back(mixer);
}

AudioSystem::Voice* AudioSystem::VoiceOf(const AudioSource& source) {
  if (source.voice_ < 0 || source.voice_ >= static_cast<int32_t>(voices_.size())) return nullptr;
  Voice& voice = voices_[static_cast<size_t>(source.voice_)];
  return voice.owner.Get() == &source ? &voice : nullptr;
}

uint32_t AudioSystem::BufferFor(AudioClip& clip) {
  for (const Buffer& buffer : buffers_)
    if (buffer.clip.Get() == &clip) return buffer.al;
  std::erase_if(buffers_, [](const Buffer& buffer) {
    if (buffer.clip.Get()) return false;
    alDeleteBuffers(1, &buffer.al);
    return true;
  });
  ALuint name = 0;
  alGenBuffers(1, &name);
  const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(name, format, clip.samples().data(),
               static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.frequency());
  buffers_.push_back({Ref<AudioClip>(clip), name});
  return name;
}

void AudioSystem::Apply(Voice& voice, AudioSource& source, bool force) {
  AudioMixer* mixer = source.outputAudioMixerGroup.mixer.Get();
  if (mixer != voice.mixer.Get() || force) {
    voice.mixer = mixer ? Ref<AudioMixer>(*mixer) : Ref<AudioMixer>();
    voice.group = mixer ? mixer->GroupIndex(source.outputAudioMixerGroup.name) : -1;
    if (mixer) Track(*mixer);
  }
  float gain = std::max(source.volume, 0.0f);
  float pitch = std::max(source.pitch, 0.0f);
  if (mixer) {
    gain *= mixer->EffectiveVolume(voice.group);
    pitch *= mixer->EffectivePitch(voice.group);
  }
  if (source.loop != voice.loop || force) {
    voice.loop = source.loop;
    if (voice.al) alSourcei(voice.al, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  }
  if (gain != voice.gain || force) {
    voice.gain = gain;
    if (voice.al) alSourcef(voice.al, AL_GAIN, gain);
  }
  if (pitch != voice.pitch || force) {
    voice.pitch = pitch;
    if (voice.al) alSourcef(voice.al, AL_PITCH, pitch);
  }
}

void AudioSystem::Play(AudioSource& source) {
  AudioClip* clip = source.clip.Get();
  if (!clip || clip->empty()) {
    Stop(source);
    return;
  }
  Voice* voice = VoiceOf(source);
  if (!voice) {
    auto free =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.owner.Get(); });
    if (free == voices_.end()) free = voices_.insert(voices_.end(), Voice{});
    if (free->al) alDeleteSources(1, &free->al);
    *free = Voice{};
    free->owner = Ref<AudioSource>(source);
    source.voice_ = static_cast<int32_t>(free - voices_.begin());
    voice = &*free;
  }
  voice->playing = true;
  voice->position = 0.0;
  voice->length = clip->length();
  if (device_) {
    if (!voice->al) {
      alGetError();
      alGenSources(1, &voice->al);
      if (alGetError() != AL_NO_ERROR) voice->al = 0;
      if (voice->al) {
        // Sounds are not placed in space: every source plays at the listener.
        alSourcei(voice->al, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice->al, AL_POSITION, 0.0f, 0.0f, 0.0f);
      }
    }
    if (voice->al) {
      alSourceStop(voice->al);
      alSourcei(voice->al, AL_BUFFER, static_cast<ALint>(BufferFor(*clip)));
    }
  }
  Apply(*voice, source, true);
  if (voice->al) alSourcePlay(voice->al);
}

void AudioSystem::Stop(AudioSource& source) {
  Voice* voice = VoiceOf(source);
  if (!voice) return;
  voice->playing = false;
  if (voice->al) alSourceStop(voice->al);
}

bool AudioSystem::IsPlaying(const AudioSource& source) {
  Voice* voice = VoiceOf(source);
  if (!voice || !voice->playing) return false;
  if (voice->al) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice->al, AL_SOURCE_STATE, &state);
    voice->playing = state == AL_PLAYING;
  }
  return voice->playing;
}

float AudioSystem::Time(const AudioSource& source) {
  Voice* voice = VoiceOf(source);
  if (!voice || !IsPlaying(source)) return 0.0f;
  if (voice->al) {
    ALfloat offset = 0.0f;
    alGetSourcef(voice->al, AL_SEC_OFFSET, &offset);
    return offset;
  }
  return static_cast<float>(voice->position);
}

void AudioSystem::Release(AudioSource& source) {
  Voice* voice = VoiceOf(source);
  if (!voice) return;
  if (voice->al) alDeleteSources(1, &voice->al);
  *voice = Voice{};
  source.voice_ = -1;
}

void AudioSystem::Update(float unscaledDeltaTime) {
  std::erase_if(mixers_, [](const Ref<AudioMixer>& m) { return !m.Get(); });
  for (const Ref<AudioMixer>& mixer : mixers_)
    mixer.Get()->Advance(unscaledDeltaTime);
  for (Voice& voice : voices_) {
    if (!voice.playing) continue;
    AudioSource* source = voice.owner.Get();
    if (!source) continue;
    Apply(voice, *source, false);
    if (voice.al) continue;
    // Without a device the clock stands in for the mix.
    voice.position += static_cast<double>(unscaledDeltaTime) * voice.pitch;
    if (voice.position >= voice.length) {
      if (voice.loop && voice.length > 0.0f)
        voice.position -= voice.length * static_cast<int64_t>(voice.position / voice.length);
      else
        voice.playing = false;
    }
  }
}

int32_t AudioSystem::playingCount() {
  int32_t count = 0;
  for (Voice& voice : voices_)
    if (AudioSource* source = voice.owner.Get(); source && IsPlaying(*source)) ++count;
  return count;
}

bool AudioOutput::OpenDefaultDevice() {
  return AudioSystem::Get().Open(Kind::Device, 0);
}
bool AudioOutput::OpenLoopback(int32_t frequency) {
  return AudioSystem::Get().Open(Kind::Loopback, frequency);
}
void AudioOutput::Close() {
  if (AudioSystem* system = AudioSystem::Find()) system->Close();
}
AudioOutput::Kind AudioOutput::kind() {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->kind() : Kind::None;
}
int32_t AudioOutput::frequency() {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->frequency() : 0;
}
float AudioOutput::masterVolume() {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->masterVolume() : 1.0f;
}
void AudioOutput::SetMasterVolume(float volume) {
  AudioSystem::Get().SetMasterVolume(volume);
}
std::vector<float> AudioOutput::Render(int32_t frames) {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->Render(frames) : std::vector<float>{};
}

}  // namespace engine
