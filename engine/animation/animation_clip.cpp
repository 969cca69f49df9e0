/*
 * SetCurve keeps one curve per path, type and property and AddEvent keeps events sorted by time,
 * while the length is worked out from both lists on each call.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_TYPE(AnimationClip, "Engine.AnimationClip")

float AnimationClip::length() const {
  float end = 0.0f;
  for (const AnimationClipCurve& c : curves) {
    // Only the last key is read, which relies on the keys being in time order.
    if (c.curve.length() > 0) end = std::max(end, c.curve.keys().back().time);
  }
  for (const AnimationEvent& e : events)
    end = std::max(end, e.time);
  return end;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property,
                             AnimationCurve curve) {
  const auto same = [&](const AnimationClipCurve& c) {
    return c.path == path && c.type == type && c.property == property;
  };
  std::erase_if(curves, same);
  if (curve.length() == 0) return;
  curves.push_back({std::move(path), std::move(type), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
  // upper_bound lands after events of equal time, so those stay in the order they were added.
  const auto at = std::upper_bound(
      events.begin(), events.end(), event,
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  events.insert(at, event);
}

}  // namespace engine
