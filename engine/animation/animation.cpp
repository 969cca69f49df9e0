/*
 * Plays clips through a list of states built on first use. Play and Stop only change flags and
 * times; the values are written when the animation system calls Tick, which leads to Advance, or
 * when Sample is called. Advance steps each enabled state, maps its time with Wrap, applies the
 * curves and collects the event ranges. Behaviours are notified and events fired after that loop,
 * because their code may change the list of states.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animation_playback_private.h"
#include "engine/animation/animation_system_private.h"
#include "engine/math/mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Animation, "Engine.Animation")

namespace {

struct SampledTime {
  float sample = 0.0f;
  bool ends = false;
};

// Where a state of `length` shows `time` under `mode`, and whether it stops there.
SampledTime Wrap(float time, float length, float speed, WrapMode mode) {
  // For a length of 2 and a time of 2.5, Loop samples at 0.5, PingPong at 1.5 on its way back, and
  // the clamping modes at 2. The length test keeps an empty clip at 0 instead of wrapping by zero.
  switch (mode) {
    case WrapMode::Loop:
      return {length > 0.0f ? Mathf::Repeat(time, length) : 0.0f, false};
    case WrapMode::PingPong:
      return {length > 0.0f ? Mathf::PingPong(time, length) : 0.0f, false};
    case WrapMode::ClampForever:
      return {Mathf::Clamp(time, 0.0f, length), false};
    default:
      // The end depends on direction: forward play stops at the length, backward play at 0, and a
      // speed of 0 never stops here.
      return {Mathf::Clamp(time, 0.0f, length),
              (speed > 0.0f && time >= length) || (speed < 0.0f && time <= 0.0f)};
  }
}

}  // namespace

WrapMode Animation::ModeOf(const AnimationClip& c) const {
  return c.wrapMode != WrapMode::Default ? c.wrapMode : wrapMode;
}

// Builds the list once, so later changes to `animations` or `clip` add no states; AddClip does
// that. When two clips share a name the first is kept, and the default clip comes last, so it adds
// a state only if its name is new.
void Animation::EnsureStates() {
  if (statesBuilt_) return;
  statesBuilt_ = true;
  std::vector<AnimationClip*> clips;
  for (const Ref<AnimationClip>& c : animations)
    if (c) clips.push_back(c.Get());
  if (clip) clips.push_back(clip.Get());
  for (AnimationClip* c : clips) {
    bool known = false;
    for (const auto& s : states_)
      known = known || s->name() == c->name();
    // The wrap mode is settled here, so changing the player's wrapMode afterwards does not alter a
    // state that already exists.
    if (!known) states_.push_back(std::make_unique<AnimationState>(c->name(), *c, ModeOf(*c)));
  }
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
  EnsureStates();
  return states_;
}

AnimationState* Animation::GetState(std::string_view name) {
  EnsureStates();
  for (const auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Animation::AddClip(AnimationClip& c, std::string name) {
  EnsureStates();
  auto state = std::make_unique<AnimationState>(name, c, ModeOf(c));
  for (auto& s : states_) {
    if (s->name() == name) {
      // The new state takes the old one's place in the order of application. The old state is
      // destroyed, so pointers to it from GetState must no longer be used.
      s = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  EnsureStates();
  std::erase_if(states_, [name](const auto& s) { return s->name() == name; });
}

int32_t Animation::GetClipCount() {
  EnsureStates();
  return static_cast<int32_t>(states_.size());
}

bool Animation::Play() {
  AnimationClip* c = clip.Get();
  return c && Play(c->name());
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (!target) return false;
  for (const auto& s : states_) {
    if (s.get() == target || !s->enabled_) continue;
    s->enabled_ = false;
    s->time_ = 0.0f;
  }
  // A state that is already playing is left alone, so repeated calls do not restart it. The fresh
  // mark makes the next Advance show the current time without stepping.
  if (!target->enabled_) {
    target->enabled_ = true;
    target->fresh_ = true;
  }
  return true;
}

void Animation::Stop() {
  EnsureStates();
  for (const auto& s : states_) {
    s->enabled_ = false;
    s->time_ = 0.0f;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled_ = false;
    s->time_ = 0.0f;
  }
}

void Animation::Rewind() {
  EnsureStates();
  for (const auto& s : states_) {
    s->time_ = 0.0f;
    s->fresh_ = true;
  }
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = GetState(name)) {
    s->time_ = 0.0f;
    s->fresh_ = true;
  }
}

// Does not build the list, being const; before the first build it answers false.
bool Animation::isPlaying() const {
  for (const auto& s : states_)
    if (s->enabled_) return true;
  return false;
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s->enabled_;
  return false;
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::OnEnable() {
  AnimationSystem::Get().Add(*this, &Animation::Tick);
}

void Animation::OnDisable() {
  AnimationSystem::Get().Remove(*this);
}

void Animation::Tick(Behaviour& self, float deltaTime) {
  // The cast holds because OnEnable registers this function together with an Animation.
  static_cast<Animation&>(self).Advance(deltaTime);
}

// Leaves times, fresh marks and enabled flags alone and fires no events; a state standing at its
// end is stopped by the next Advance, not here.
void Animation::Sample() {
  EnsureStates();
  std::vector<GameObject*> touched;
  for (const auto& s : states_) {
    AnimationClip* c = s->clip();
    if (!s->enabled_ || !c) continue;
    const SampledTime at = Wrap(s->time_, c->length(), s->speed_, s->wrapMode_);
    s->binding_.Bind(*c, gameObject());
    s->binding_.Apply(*c, at.sample, touched);
  }
  NotifyAnimationApplied(touched);
}

void Animation::Advance(float deltaTime) {
  EnsureStates();
  // Holds what an event call needs by value, so it stays usable after the state is rewound or
  // removed. The clip is a reference that is checked again before firing.
  struct DueEvents {
    Ref<AnimationClip> clip;
    float from;
    float to;
    bool includeStart;
    bool loop;
  };
  std::vector<DueEvents> due;
  std::vector<GameObject*> touched;
  for (const auto& s : states_) {
    if (!s->enabled_) continue;
    AnimationClip* c = s->clip();
    if (!c) {
      s->enabled_ = false;
      continue;
    }
    const float length = c->length();
    const float from = s->time_;
    // A state that just began shows its start first and advances from the next pass on.
    if (!s->fresh_) s->time_ += deltaTime * s->speed_;
    const SampledTime at = Wrap(s->time_, length, s->speed_, s->wrapMode_);
    s->binding_.Bind(*c, gameObject());
    s->binding_.Apply(*c, at.sample, touched);
    if (!c->events.empty()) {
      if (s->wrapMode_ == WrapMode::Loop) {
        // Loop passes the times unwrapped. With a length of 1, a step from 0.9 to 1.2 shows that
        // the end was crossed, which the wrapped pair 0.9 and 0.2 would not.
        due.push_back({Ref<AnimationClip>(c), from, s->time_, s->fresh_, true});
      } else if (s->wrapMode_ == WrapMode::PingPong) {
        due.push_back({Ref<AnimationClip>(c), Wrap(from, length, s->speed_, s->wrapMode_).sample,
                       at.sample, s->fresh_, false});
      } else {
        // Both ends are clamped: with a length of 1, a step from 0.9 to 1.2 covers 0.9 to 1.
        due.push_back(
            {Ref<AnimationClip>(c), Mathf::Clamp(from, 0.0f, length), at.sample, s->fresh_, false});
      }
    }
    s->fresh_ = false;
    // The final pose has been applied and the event range copied by now, so the rewind affects
    // neither; it only readies the state for the next Play.
    if (at.ends) {
      s->enabled_ = false;
      s->time_ = 0.0f;
      s->fresh_ = true;
    }
  }
  // Waits for the loop to finish because a notified behaviour could call AddClip or RemoveClip,
  // which would invalidate the iteration over states_.
  NotifyAnimationApplied(touched);
  // Events last: a receiver may play, stop or add states, or destroy the object.
  for (const DueEvents& d : due)
    if (AnimationClip* c = d.clip.Get())
      FireAnimationEvents(*c, d.from, d.to, d.includeStart, d.loop, gameObject());
}

}  // namespace engine
