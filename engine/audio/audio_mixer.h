// AudioMixer: a tree of groups that sources play into; a group's volume and pitch scale every
// source routed to it and to the groups below it. Snapshots hold a volume and pitch per group;
// the mixer blends to a weighted mix of snapshots over a transition time. Exposed parameters
// name a group's pitch so code can set it directly; a set parameter overrides the snapshots
// until cleared.
//
// Content: {"type": "Engine.AudioMixer",
//   "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
//   "snapshots": [{"name": "Quiet", "groups": [{"group": "Music", "volume": 0}]}],
//   "exposedParameters": [{"name": "MusicGroupPitch", "group": "Music"}]}
// The first group is the root; a group a snapshot does not name plays at volume 1, pitch 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace engine {

class AudioMixer;

struct AudioMixerGroupSettings {
  std::string name;
  std::string parent;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("parent", parent);
  }
};

struct AudioSnapshotGroup {
  std::string group;
  float volume = 1.0f;
  float pitch = 1.0f;
  template <class V>
  void Fields(V& v) {
    v("group", group);
    v("volume", volume);
    v("pitch", pitch);
  }
};

struct AudioMixerSnapshot {
  std::string name;
  std::vector<AudioSnapshotGroup> groups;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("groups", groups);
  }
};

struct AudioExposedParameter {
  std::string name;
  std::string group;  ///< The parameter is this group's pitch.
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("group", group);
  }
};

/// A group of a mixer, as sources name their output: the mixer asset and the group's name.
struct AudioMixerGroup {
  Ref<AudioMixer> mixer;
  std::string name;
  template <class V>
  void Fields(V& v) {
    v("mixer", mixer);
    v("name", name);
  }
  bool operator==(const AudioMixerGroup& other) const {
    return mixer == other.mixer && name == other.name;
  }
};

class AudioMixer : public DataAsset {
  ENGINE_TYPE(AudioMixer, DataAsset)

 public:
  std::vector<AudioMixerGroupSettings> groups;
  std::vector<AudioMixerSnapshot> snapshots;
  std::vector<AudioExposedParameter> exposedParameters;

  template <class V>
  void Fields(V& v) {
    v("groups", groups);
    v("snapshots", snapshots);
    v("exposedParameters", exposedParameters);
    prepared_ = false;
  }

  /// The group of that name; an empty mixer reference when there is none.
  AudioMixerGroup FindGroup(std::string_view name);
  /// Index into `snapshots`, -1 when missing.
  int32_t FindSnapshot(std::string_view name) const;

  /// Moves every group from its current values to the blend of `snapshotIndices` by `weights`
  /// (normalised; all zero keeps the current values) over `seconds` of unscaled time.
  void TransitionToSnapshots(std::span<const int32_t> snapshotIndices,
                             std::span<const float> weights, float seconds);
  /// False when no exposed parameter has that name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value);
  bool ClearFloat(std::string_view name);

  /// The group's own volume and pitch times those of every group above it; 1 for an unknown
  /// group. `groupIndex` from GroupIndex.
  float EffectiveVolume(int32_t groupIndex);
  float EffectivePitch(int32_t groupIndex);
  /// -1 for an unknown name.
  int32_t GroupIndex(std::string_view name);
  /// Moves on whenever an effective value may have changed.
  uint64_t version() const { return version_; }

  /// Advances a running transition (the audio system calls it once a frame).
  void Advance(float unscaledDeltaTime);

 private:
  struct GroupState {
    int32_t parent = -1;
    float volume = 1.0f, pitch = 1.0f;          // current
    float fromVolume = 1.0f, fromPitch = 1.0f;  // at the transition's start
    float toVolume = 1.0f, toPitch = 1.0f;      // the transition's target
    bool pitchOverridden = false;
    float pitchOverride = 1.0f;
  };
  void Prepare();
  int32_t ParameterGroup(std::string_view name);

  std::vector<GroupState> state_;
  float transitionTime_ = 0.0f;
  float transitionElapsed_ = 0.0f;
  bool transitioning_ = false;
  bool prepared_ = false;
  uint64_t version_ = 1;
};

}  // namespace engine
