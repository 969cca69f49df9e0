// AnimationState: one clip of an Animation player under its name, with its own playback: time
// (seconds, growing past the length while it loops), speed, weight, wrap mode and whether it
// plays (enabled). Owned by its player; valid while the player lives.
#pragma once

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_binding_private.h"
#include "engine/core/ref.h"
#include "engine/math/wrap_mode.h"

namespace engine {

class AnimationState {
 public:
  AnimationState(std::string name, AnimationClip& clip, WrapMode wrapMode);

  const std::string& name() const { return name_; }
  /// The clip, or null once the clip asset is gone.
  AnimationClip* clip() const { return clip_.Get(); }
  /// The clip's length in seconds (0 without a clip).
  float length() const;

  float time() const { return time_; }
  void SetTime(float time) { time_ = time; }
  /// Time over length: 0 at the start, 1 at the end, above 1 after loops. 0 for an empty clip.
  float normalizedTime() const;
  void SetNormalizedTime(float value) { time_ = value * length(); }
  /// Playback rate; 0 holds the time where it is, negative plays backwards.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float weight() const { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  /// Whether the state plays (advances and is applied every frame).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  /// How time past the end continues: Once and Default stop there, Loop repeats, PingPong runs
  /// back and forth, ClampForever holds the last frame and keeps playing.
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

 private:
  friend class Animation;

  std::string name_;
  Ref<AnimationClip> clip_;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  float weight_ = 1.0f;
  bool enabled_ = false;
  WrapMode wrapMode_ = WrapMode::Default;
  // Playback began at the current time: events exactly there are still due.
  bool fresh_ = true;
  ClipBinding binding_;
};

}  // namespace engine
