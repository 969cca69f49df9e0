#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system_private.h"

ENGINE_REGISTER_TYPE(engine::AudioSource, "Engine.AudioSource")

namespace engine {

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  AudioSystem::Get().Play(*this);
}

void AudioSource::Stop() {
  if (AudioSystem* system = AudioSystem::Find()) system->Stop(*this);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = AudioSystem::Find();
  return system && system->IsPlaying(*this);
}

float AudioSource::time() const {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->Time(*this) : 0.0f;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  if (AudioSystem* system = AudioSystem::Find()) system->Release(*this);
}

}  // namespace engine
