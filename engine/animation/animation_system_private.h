// AnimationSystem: the engine service that advances every enabled clip player and animator
// once a frame, in the routine phase after routines and delayed calls: after Update, before
// LateUpdate, so that LateUpdate (cameras following animated objects) sees this frame's pose.
// Players join when enabled and leave when disabled; they are visited in the order they joined.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationSystem {
 public:
  using Tick = void (*)(Behaviour& player, float deltaTime);

  /// The running engine's system, made (and hooked into the frame) on first use.
  static AnimationSystem& Get();

  /// Hooks into the running engine's frame for as long as that engine lives (the system is one
  /// of its services and ends with it).
  AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(Behaviour& player, Tick tick);
  void Remove(Behaviour& player);

 private:
  struct Player {
    Ref<Behaviour> player;
    Tick tick;
  };
  void Run();

  std::vector<Player> players_;
};

}  // namespace engine
