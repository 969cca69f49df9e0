// AnimationClip: an asset of animated numbers (curves bound to objects, components and fields)
// and events over time. Its length is the time of its last key or event. Loaded from content
// as {"type": "Engine.AnimationClip", "frameRate": 30, "wrapMode": 2, "curves": [...],
// "events": [...]}; its name is the asset's file name.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip_curve.h"
#include "engine/animation/animation_event.h"
#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"
#include "engine/math/wrap_mode.h"

namespace engine {

class AnimationClip : public DataAsset {
  ENGINE_TYPE(AnimationClip, DataAsset)

 public:
  AnimationClip() = default;

  /// Seconds from 0 to the last key of any curve or the last event.
  float length() const;

  /// Sets the curve of one property, replacing the one it had; an empty curve removes it.
  void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
  void ClearCurves() { curves.clear(); }
  /// Adds an event, keeping the events in time order.
  void AddEvent(const AnimationEvent& event);

  /// Samples per second the clip was authored at; playback evaluates the curves at any time.
  float frameRate = 60.0f;
  /// How a player continues past the end; Default lets the player's own mode decide.
  WrapMode wrapMode = WrapMode::Default;
  std::vector<AnimationClipCurve> curves;
  std::vector<AnimationEvent> events;

  template <class V>
  void Fields(V& v) {
    DataAsset::Fields(v);
    v("frameRate", frameRate);
    v("wrapMode", wrapMode);
    v("curves", curves);
    v("events", events);
  }
};

}  // namespace engine
