// AnimationCurve: a value over time given by keys, cubic between neighbouring keys (Hermite from
// the keys' slopes, or a weighted Bezier where a key's side is weighted), and continued outside
// the keys by the pre- and post-wrap modes: Clamp (and Once, ClampForever, Default) hold the end
// value, Loop repeats, PingPong runs back and forth.
//
// Every time gives a defined value, never NaN:
// - no keys: 0; one key: its value; a key value that is not finite counts as 0;
// - keys at equal times make a step: at that time (and after it) the last of them holds;
// - an infinite slope holds the left key's value over the segment; a NaN slope counts as 0;
// - a NaN time reads as the first key's time; an infinite time as the end it points at.
// Keys are kept in time order (a stable sort, so equal times keep their given order); keys with
// a non-finite time are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/math/keyframe.h"
#include "engine/math/wrap_mode.h"

namespace engine {

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }
  AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

  /// The same value from timeStart to timeEnd (flat slopes).
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  /// A straight line through the two points; one key (valueStart) when the times are equal.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// From valueStart to valueEnd with flat slopes at both ends (smooth start and stop).
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  /// The curve's value at `time` (see the rules above).
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }
  const Keyframe& operator[](int32_t index) const { return keys_[static_cast<size_t>(index)]; }

  /// Inserts a key with flat slopes; returns its index, or -1 (nothing added) when a key has
  /// that time already or the time is not finite.
  int32_t AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  int32_t AddKey(const Keyframe& key);
  /// Replaces the key at index by `key` and returns where it went; when another key already
  /// holds key.time (or the index is out of range) nothing changes and -1 is returned.
  int32_t MoveKey(int32_t index, const Keyframe& key);
  /// Removes the key at index; an index out of range changes nothing.
  void RemoveKey(int32_t index);

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  template <class V>
  void Fields(V& v) {
    v("keys", keys_);
    v("preWrapMode", preWrapMode);
    v("postWrapMode", postWrapMode);
    // Content may list keys out of order; a list that was just read is put in order here. For
    // a curve already in order (every curve a writer sees) this changes nothing.
    NormalizeKeys();
  }

  bool operator==(const AnimationCurve&) const = default;

 private:
  void NormalizeKeys();
  // Moves an outside time into the keys' span when the mode repeats; false when it holds.
  bool Wrap(float& time, WrapMode mode) const;

  std::vector<Keyframe> keys_;
};

}  // namespace engine
