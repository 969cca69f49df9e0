// ParticleSystem: an emitter of particles, as data (the ParticleSystemRenderer on the same
// object says how they are drawn). Particles are emitted by the system while it plays (rate
// over time, bursts) and by Emit at any time, then age and move by their velocity until their
// lifetime ends, when they are removed (or kept, frozen, until Clear with keepExpired).
//
// When the simulation runs: in the LateUpdate phase, after every other LateUpdate (the largest
// execution order), on systems whose object is active and which are enabled. So each frame's
// simulation sees the emitter where Update, routines and LateUpdate left it, and includes
// every particle emitted or changed during the frame. A particle emitted during a frame (by
// Emit) is born at that frame's time: it first ages and moves in the next frame's simulation.
// A stopped system still moves its particles; a paused one changes nothing until played.
//
// Capacity: never more than main.maxParticles particles are alive. Emit returns how many it
// emitted, fewer than asked when the system is full; lowering the capacity drops the newest.
//
// Randomness comes from the system's own stream, seeded when the system wakes and each time it
// starts playing: with useAutoRandomSeed (the default) by a draw from the engine's shared
// source, otherwise from randomSeed, so a fixed engine seed or a fixed randomSeed replays the
// same particles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "engine/math/matrix4x4.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_buffer.h"
#include "engine/particles/particle_emission_module.h"
#include "engine/particles/particle_emit_params.h"
#include "engine/particles/particle_main_module.h"
#include "engine/particles/particle_shape_module.h"
#include "engine/random/random_stream.h"

namespace engine {

class ParticleSystem : public Behaviour {
  ENGINE_TYPE(ParticleSystem, Behaviour)

 public:
  using Particle = engine::Particle;
  using EmitParams = ParticleEmitParams;
  using MainModule = ParticleMainModule;
  using EmissionModule = ParticleEmissionModule;
  using ShapeModule = ParticleShapeModule;
  using Burst = ParticleBurst;

  ParticleSystem() = default;

  /// The modules are the system's settings; changes take effect from the next emission.
  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }
  ShapeModule& shape() { return shape_; }
  const ShapeModule& shape() const { return shape_; }

  /// Starts a stopped system from the beginning of its cycle (a new random seed with
  /// useAutoRandomSeed), resumes a paused one, restarts emission of one that was stopped
  /// while its particles still live. A playing system is left as it is.
  void Play() { Play(true); }
  void Play(bool withChildren);
  /// Ends emission; the particles live on (or are cleared with StopEmittingAndClear). The
  /// stop action runs in the simulation once no particle is left.
  void Stop() { Stop(true); }
  void Stop(bool withChildren,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  /// Freezes emission and particles until Play.
  void Pause() { Pause(true); }
  void Pause(bool withChildren);
  /// Removes every particle at once; the play state stays.
  void Clear() { Clear(true); }
  void Clear(bool withChildren);

  /// Emits up to `count` particles now, with the start values and the shape, whatever the
  /// play state. Returns how many were emitted (fewer when the capacity is reached).
  int32_t Emit(int32_t count);
  /// As Emit(count), with the values `params` sets instead of the system's.
  int32_t Emit(const EmitParams& params, int32_t count);

  /// Copies particles from index `offset` on into `particles`, at most `size` of them (and no
  /// more than the span holds). Returns how many were copied; 0 for an offset outside.
  int32_t GetParticles(std::span<Particle> particles, int32_t size, int32_t offset = 0) const;
  int32_t GetParticles(std::span<Particle> particles) const {
    return GetParticles(particles, static_cast<int32_t>(particles.size()), 0);
  }
  /// Overwrites the particles from index `offset` on with the first `size` of `particles`.
  /// Only existing particles are written: the count never changes (Emit adds, Clear removes).
  /// Returns how many were written.
  int32_t SetParticles(std::span<const Particle> particles, int32_t size, int32_t offset = 0);
  int32_t SetParticles(std::span<const Particle> particles) {
    return SetParticles(particles, static_cast<int32_t>(particles.size()), 0);
  }

  int32_t particleCount() const;
  /// Played and not yet ended: true while emitting, and after the cycle of a system that does
  /// not loop until its last particle is gone; false once stopped or paused.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  /// Emitting or holding any particle (kept expired ones count), this system or, with
  /// withChildren, any system below it.
  bool isAlive(bool withChildren = true) const;
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// The seed used when useAutoRandomSeed is off.
  uint32_t randomSeed = 0;
  bool useAutoRandomSeed = true;

  /// Raised when the system ends with stopAction Callback.
  Event OnParticleSystemStopped;

  /// The simulation frame's local-to-world matrix: the object's position and rotation with the
  /// scale the scaling mode takes. Local-space particles are in this frame.
  Matrix4x4 simulationToWorldMatrix() const;
  /// Moves on at every change of the particles, for renderers that cache what they derive.
  uint64_t particlesVersion() const { return version_; }
  /// The particles as stored, for the renderer and the render back-end (read only).
  const ParticleBuffer& buffer() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<ParticleSystem>& t);

  template <class V>
  void Fields(V& v) {
    v("main", main_);
    v("emission", emission_);
    v("shape", shape_);
    v("randomSeed", randomSeed);
    v("useAutoRandomSeed", useAutoRandomSeed);
    v("OnParticleSystemStopped", OnParticleSystemStopped);
  }

  /// Runs one simulation step of `dt` seconds (already scaled); the LateUpdate phase calls it
  /// with the frame's delta time times simulationSpeed. Called directly, it ages every particle.
  void Simulate(float dt);

 private:
  enum class State { Stopped, Playing, Paused };

  int32_t Capacity() const;
  void FitCapacity();
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& call);
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior stopBehavior);
  void RestartCycle();
  void SeedStream();
  int32_t EmitInternal(const EmitParams* params, int32_t count);
  Particle MakeParticle(const EmitParams* params, const Matrix4x4& frame,
                        const Vector3& shapeScale);
  void ShapePoint(Vector3& position, Vector3& direction);
  /// Ages and moves the particle at `index` by `age` seconds, as a simulation step would.
  void Age(int32_t index, float age, const Vector3& gravity);
  Vector3 GravityInSimulationSpace() const;
  void RunStopAction();
  void RunEmission(float dt);
  void EndIfFinished();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;

  ParticleBuffer particles_;
  // The system's own stream: one system's draws never shift another's.
  RandomStream random_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  /// Played since it last ended: the stop action is due when it ends.
  bool ended_ = true;
  float time_ = 0.0f;
  float rateAccumulator_ = 0.0f;
  /// Emissions made so far in this cycle, per burst.
  std::vector<int32_t> burstsDone_;
  // Particles emitted during a frame before its simulation are born at that frame's time, so
  // that simulation leaves them be: from index newFrom_ on, emitted in frame newFrame_.
  int64_t newFrame_ = -1;
  int32_t newFrom_ = 0;
  int64_t simulatedFrame_ = -1;
  uint64_t version_ = 1;
};

}  // namespace engine
