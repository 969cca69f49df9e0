/*
 * Holds the list of players with their tick functions and runs it from a single frame hook,
 * passing each active player the same delta time.
 */
#include <algorithm>
#include <memory>

#include "engine/animation/animation_system_private.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
  return Engine::Current()->Service<AnimationSystem>(
      [] { return std::make_shared<AnimationSystem>(); });
}

AnimationSystem::AnimationSystem() {
  Engine::Current()->AddFrameHook([this] { Run(); });
}

void AnimationSystem::Add(Behaviour& player, Tick tick) {
  // A player already listed keeps its place and its first tick, so it can't advance twice in a
  // frame.
  for (const Player& p : players_)
    if (p.player.Get() == &player) return;
  players_.push_back({Ref<Behaviour>(player), tick});
}

void AnimationSystem::Remove(Behaviour& player) {
  std::erase_if(players_, [&player](const Player& p) { return p.player.Get() == &player; });
}

void AnimationSystem::Run() {
  const float dt = Time::deltaTime();
  // A snapshot: players that join during the pass start next frame; ones that leave are
  // skipped from then on.
  const std::vector<Player> players = players_;
  for (const Player& p : players) {
    Behaviour* player = p.player.Get();
    if (!player || !player->isActiveAndEnabled()) continue;
    p.tick(*player, dt);
  }
  // Players destroyed without a Remove leave null references; they are dropped here, after the
  // loop has skipped them.
  std::erase_if(players_, [](const Player& p) { return !p.player.Get(); });
}

}  // namespace engine
