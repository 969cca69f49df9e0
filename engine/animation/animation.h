// Animation: the clip player. Holds named states, one per clip (`animations`, in that order,
// plus the default `clip`), each named after its clip. Play(name) plays one state and stops
// the others; every frame the playing states advance by the scaled frame time and write their
// curves to the transforms and fields they name, and then the behaviours of each object written
// get OnDidApplyAnimationProperties (a method their type registers under that name). States are
// applied in their order, without blending: where two playing states animate one value, the later
// one holds. Events of a clip call methods of the behaviours on the player's own object as playback
// passes them.
//
// When it runs: in the frame's animation pass (after Update and routines, before LateUpdate);
// Play, Stop and setting a state's time take effect in the next pass, Sample at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_state.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/wrap_mode.h"

namespace engine {

class Animation : public Behaviour {
  ENGINE_TYPE(Animation, Behaviour)

 public:
  Animation() = default;

  /// The default clip: played by Play() and, with playAutomatically, when the player starts.
  Ref<AnimationClip> clip;
  /// The clips of the states, in their stored order.
  std::vector<Ref<AnimationClip>> animations;
  bool playAutomatically = true;
  /// The wrap mode of states whose clip leaves it to the player (Default).
  WrapMode wrapMode = WrapMode::Default;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("clip", clip);
    v("animations", animations);
    v("playAutomatically", playAutomatically);
    v("wrapMode", wrapMode);
  }

  /// Plays the default clip; false without one.
  bool Play();
  /// Plays the named state from where it stands (from 0 when it was not playing) and stops
  /// every other state; false, changing nothing, when there is no such state.
  bool Play(std::string_view name);
  /// Stops every state; their times go back to 0. The values they wrote stay.
  void Stop();
  void Stop(std::string_view name);
  /// Sets the times back to 0 without stopping.
  void Rewind();
  void Rewind(std::string_view name);
  /// Writes the playing states at their current times now, without advancing them.
  void Sample();
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;

  /// The state of that name, or null.
  AnimationState* GetState(std::string_view name);
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  /// Every state, in stored order.
  const std::vector<std::unique_ptr<AnimationState>>& states();
  /// Adds a state for `clip` under `name` (replacing a state of that name).
  void AddClip(AnimationClip& clip, std::string name);
  void RemoveClip(std::string_view name);
  int32_t GetClipCount();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureStates();
  WrapMode ModeOf(const AnimationClip& clip) const;
  static void Tick(Behaviour& self, float deltaTime);
  void Advance(float deltaTime);
  void Apply();

  bool statesBuilt_ = false;
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
