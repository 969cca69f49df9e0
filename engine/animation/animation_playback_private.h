// What the clip player and the animator share once values are applied: calling the events a
// stretch of playback passed, and the hook that tells behaviours their values were written.
#pragma once

#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"

namespace engine {

/// Calls, in time order, the events of `clip` met while playback went from `from` to `to`
/// (seconds of the clip, `to` not wrapped: with `loop` an event is met once per pass). The
/// start itself counts only with `includeStart`. Receivers are the behaviours of `target`.
void FireAnimationEvents(const AnimationClip& clip, float from, float to, bool includeStart,
                         bool loop, GameObject& target);

/// The method a behaviour registers (TypeBuilder::Method) to hear that a pass wrote its object.
inline constexpr const char* kAppliedHook = "OnDidApplyAnimationProperties";

/// Calls OnDidApplyAnimationProperties on every component of each object whose type registers
/// it: behaviours when active and enabled, other components when their object is active.
void NotifyAnimationApplied(const std::vector<GameObject*>& touched);

}  // namespace engine
