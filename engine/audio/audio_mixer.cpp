#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/audio/audio_system_private.h"

ENGINE_REGISTER_TYPE(engine::AudioMixer, "Engine.AudioMixer")

namespace engine {

void AudioMixer::Prepare() {
  if (prepared_ && state_.size() == groups.size()) return;
  prepared_ = true;
  state_.assign(groups.size(), GroupState{});
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string& parent = groups[i].parent;
    for (size_t j = 0; j < groups.size() && !parent.empty(); ++j)
      // Only an earlier group can be a parent, so the tree has no cycles.
      if (j < i && groups[j].name == parent) state_[i].parent = static_cast<int32_t>(j);
  }
  ++version_;
}

int32_t AudioMixer::GroupIndex(std::string_view name) {
  Prepare();
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) {
  if (GroupIndex(name) < 0) return {};
  return AudioMixerGroup{Ref<AudioMixer>(*this), std::string(name)};
}

int32_t AudioMixer::FindSnapshot(std::string_view name) const {
  for (size_t i = 0; i < snapshots.size(); ++i)
    if (snapshots[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

void AudioMixer::TransitionToSnapshots(std::span<const int32_t> snapshotIndices,
                                       std::span<const float> weights, float seconds) {
  Prepare();
  AudioSystem::Get().Track(*this);
  float total = 0.0f;
  const size_t count = std::min(snapshotIndices.size(), weights.size());
  for (size_t k = 0; k < count; ++k)
    if (snapshotIndices[k] >= 0 && snapshotIndices[k] < static_cast<int32_t>(snapshots.size()))
      total += std::max(weights[k], 0.0f);
  if (total <= 0.0f) return;
  for (size_t g = 0; g < state_.size(); ++g) {
    float volume = 0.0f, pitch = 0.0f;
    for (size_t k = 0; k < count; ++k) {
      const int32_t s = snapshotIndices[k];
      if (s < 0 || s >= static_cast<int32_t>(snapshots.size())) continue;
      const float w = std::max(weights[k], 0.0f) / total;
      float v = 1.0f, p = 1.0f;
      for (const AudioSnapshotGroup& entry : snapshots[static_cast<size_t>(s)].groups)
        if (entry.group == groups[g].name) {
          v = entry.volume;
          p = entry.pitch;
        }
      volume += w * v;
      pitch += w * p;
    }
    GroupState& state = state_[g];
    state.fromVolume = state.volume;
    state.fromPitch = state.pitch;
    state.toVolume = volume;
    state.toPitch = pitch;
  }
  transitionTime_ = std::max(seconds, 0.0f);
  transitionElapsed_ = 0.0f;
  transitioning_ = true;
  Advance(0.0f);
}

void AudioMixer::Advance(float unscaledDeltaTime) {
  if (!transitioning_) return;
  transitionElapsed_ += unscaledDeltaTime;
  const float t =
      transitionTime_ <= 0.0f ? 1.0f : std::min(transitionElapsed_ / transitionTime_, 1.0f);
  for (GroupState& state : state_) {
    state.volume = state.fromVolume + (state.toVolume - state.fromVolume) * t;
    state.pitch = state.fromPitch + (state.toPitch - state.fromPitch) * t;
  }
  if (t >= 1.0f) transitioning_ = false;
  ++version_;
}

int32_t AudioMixer::ParameterGroup(std::string_view name) {
  for (const AudioExposedParameter& parameter : exposedParameters)
    if (parameter.name == name) return GroupIndex(parameter.group);
  return -1;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const int32_t g = ParameterGroup(name);
  if (g < 0) return false;
  GroupState& state = state_[static_cast<size_t>(g)];
  state.pitchOverridden = true;
  state.pitchOverride = std::max(value, 0.0f);
  ++version_;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) {
  const int32_t g = ParameterGroup(name);
  if (g < 0) return false;
  const GroupState& state = state_[static_cast<size_t>(g)];
  value = state.pitchOverridden ? state.pitchOverride : state.pitch;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const int32_t g = ParameterGroup(name);
  if (g < 0) return false;
  state_[static_cast<size_t>(g)].pitchOverridden = false;
  ++version_;
  return true;
}

float AudioMixer::EffectiveVolume(int32_t groupIndex) {
  Prepare();
  float volume = 1.0f;
  for (int32_t g = groupIndex; g >= 0 && g < static_cast<int32_t>(state_.size());
       g = state_[static_cast<size_t>(g)].parent)
    volume *= state_[static_cast<size_t>(g)].volume;
  return volume;
}

float AudioMixer::EffectivePitch(int32_t groupIndex) {
  Prepare();
  float pitch = 1.0f;
  for (int32_t g = groupIndex; g >= 0 && g < static_cast<int32_t>(state_.size());
       g = state_[static_cast<size_t>(g)].parent) {
    const GroupState& state = state_[static_cast<size_t>(g)];
    pitch *= state.pitchOverridden ? state.pitchOverride : state.pitch;
  }
  return pitch;
}

}  // namespace engine
