/*
 * Stores keyframes in time order and evaluates the curve through them. SetKeys restores the order
 * with NormalizeKeys, AddKey inserts at the sorted place, and Evaluate relies on it for its binary
 * search. Evaluate wraps the time into the key range or holds an end value, then passes the two
 * surrounding keys to EvaluateSegment, which uses a Hermite formula or, for weighted tangents,
 * solves a Bezier.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// A valid ordering only while no time is NaN, which is why non-finite times are kept out of keys_.
bool Earlier(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float FiniteOrZero(float value) {
  return std::isfinite(value) ? value : 0.0f;
}

float SideWeight(float weight, bool weighted) {
  if (!weighted || std::isnan(weight)) return Keyframe::kDefaultWeight;
  return Mathf::Clamp01(weight);
}

// One segment as a cubic Bezier in normalised time: x runs 0, w0, 1 - w1, 1 and y through the
// handles the slopes give. x is monotonic for weights in 0..1, so Newton's steps kept inside a
// shrinking bracket converge; a step that would leave the bracket bisects instead.
double WeightedSegment(double s, double w0, double w1, double y0, double y1, double y2, double y3) {
  auto bezier = [](double u, double p0, double p1, double p2, double p3) {
    const double v = 1.0 - u;
    return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
  };
  double low = 0.0;
  double high = 1.0;
  // A first guess that is already exact when both weights are 1/3, because x then equals u.
  double u = s;
  for (int i = 0; i < 32; ++i) {
    const double x = bezier(u, 0.0, w0, 1.0 - w1, 1.0) - s;
    if (std::abs(x) < 1e-9) break;
    // x rises with u, so the sign of the error tells which end of the bracket to move.
    if (x < 0.0)
      low = u;
    else
      high = u;
    const double v = 1.0 - u;
    // The derivative of x with respect to u, for Newton's step.
    const double slope = 3.0 * v * v * w0 + 6.0 * v * u * (1.0 - w1 - w0) + 3.0 * u * u * w1;
    // A zero slope, as at u = 0 with w0 = 0, gives -1, which lies outside the bracket and so
    // forces a bisection.
    double next = slope > 0.0 ? u - x / slope : -1.0;
    if (next <= low || next >= high) next = 0.5 * (low + high);
    u = next;
  }
  return bezier(u, y0, y1, y2, y3);
}

float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
  const float v0 = FiniteOrZero(a.value);
  const float v1 = FiniteOrZero(b.value);
  float m0 = a.outTangent;
  float m1 = b.inTangent;
  // An infinite tangent on either side makes a step: the first key's value holds until the second
  // key's time.
  if (std::isinf(m0) || std::isinf(m1)) return v0;
  if (std::isnan(m0)) m0 = 0.0f;
  if (std::isnan(m1)) m1 = 0.0f;
  // Never zero: Evaluate picks b as the first key later than time and a as one at or before it,
  // even among keys with equal times.
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  // The mode is a set of bits; a segment looks at the Out bit of its first key and the In bit of
  // its second.
  const bool outWeighted =
      (static_cast<int32_t>(a.weightedMode) & static_cast<int32_t>(WeightedMode::Out)) != 0;
  const bool inWeighted =
      (static_cast<int32_t>(b.weightedMode) & static_cast<int32_t>(WeightedMode::In)) != 0;
  float result;
  if (!outWeighted && !inWeighted) {
    // Cubic Hermite with the slopes scaled to the segment's length.
    const float s2 = s * s;
    const float s3 = s2 * s;
    // With flat tangents, v0 = 0, v1 = 10 and s = 0.25 this gives (3 * 0.0625 - 2 * 0.015625) * 10
    // = 1.5625.
    result = (2.0f * s3 - 3.0f * s2 + 1.0f) * v0 + (s3 - 2.0f * s2 + s) * dt * m0 +
             (-2.0f * s3 + 3.0f * s2) * v1 + (s3 - s2) * dt * m1;
  } else {
    // One weighted side is enough to come here; the other then gets the default weight. A handle
    // lies w * dt away in time, so its value shifts by w * dt times the slope.
    const double w0 = SideWeight(a.outWeight, outWeighted);
    const double w1 = SideWeight(b.inWeight, inWeighted);
    result = static_cast<float>(
        WeightedSegment(s, w0, w1, v0, v0 + w0 * dt * m0, v1 - w1 * dt * m1, v1));
  }
  // Only overflowing handles can get here (infinity minus infinity).
  return std::isnan(result) ? v0 : result;
}

}  // namespace

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would divide by zero below, so only the start key is kept.
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  // From (0, 0) to (2, 10) the slope is 5. Using it at both inner ends makes the cubic a straight
  // line; the outer tangents belong to no segment.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope),
                        Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  NormalizeKeys();
}

void AnimationCurve::NormalizeKeys() {
  const auto notFinite = [](const Keyframe& k) { return !std::isfinite(k.time); };
  if (std::any_of(keys_.begin(), keys_.end(), notFinite))
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), notFinite), keys_.end());
  // The stable sort keeps keys with equal times in their given order. Such duplicates stay, unlike
  // in AddKey, and the curve jumps there.
  if (!std::is_sorted(keys_.begin(), keys_.end(), Earlier))
    std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

int32_t AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  // Finds the first key not earlier than the new one. With keys at 0, 1 and 2, adding 1.5 returns
  // 2, and adding 1 returns -1.
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, Earlier);
  if (at != keys_.end() && at->time == key.time) return -1;
  return static_cast<int32_t>(keys_.insert(at, key) - keys_.begin());
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  // Looks for a clash before erasing, so a refused move leaves the curve as it was. The key's own
  // time is allowed.
  for (int32_t i = 0; i < length(); ++i) {
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  // The index may change: moving key 0 of 0, 1, 2 to time 5 returns 2.
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

bool AnimationCurve::Wrap(float& time, WrapMode mode) const {
  const float first = keys_.front().time;
  const float span = keys_.back().time - first;
  // False tells Evaluate to hold the end value; a zero span or an infinite time cannot be wrapped.
  if (!std::isfinite(time) || span <= 0.0f) return false;
  if (mode == WrapMode::Loop) {
    // With keys from 1 to 3 and time 6, the offset 5 leaves 1 over the span of 2, so time becomes
    // 2.
    time = first + Mathf::Repeat(time - first, span);
    return true;
  }
  if (mode == WrapMode::PingPong) {
    time = first + Mathf::PingPong(time - first, span);
    return true;
  }
  return false;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return FiniteOrZero(keys_.front().value);
  // NaN would fail both range checks below and make the search meaningless.
  if (std::isnan(time)) time = keys_.front().time;
  // Outside the keys a mode that does not wrap holds the end key's value.
  if (time < keys_.front().time && !Wrap(time, preWrapMode))
    return FiniteOrZero(keys_.front().value);
  if (time > keys_.back().time && !Wrap(time, postWrapMode))
    return FiniteOrZero(keys_.back().value);
  // The first key later than time ends the segment; at the last key its value holds.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), Earlier);
  if (next == keys_.end()) return FiniteOrZero(keys_.back().value);
  // Keeps next - 1 from stepping before the first key.
  if (next == keys_.begin()) return FiniteOrZero(next->value);
  return EvaluateSegment(*(next - 1), *next, time);
}

}  // namespace engine
