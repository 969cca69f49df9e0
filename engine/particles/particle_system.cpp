/*
 * Runs one particle system: it plays, pauses and stops an emission cycle, creates particles and
 * ages them in LateUpdate. Simulate first advances the particles already stored, then RunEmission
 * adds those born during the step and ages each by its own share, and EndIfFinished looks for the
 * end. Emit calls and the cycle both go through EmitInternal, which appends to particles_ within
 * the capacity. Random choices come from random_, which is reseeded when a cycle is started by
 * Play, so the number and order of draws decide what a fixed seed replays.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/random/random.h"

ENGINE_REGISTER_TYPE(engine::ParticleSystem, "Engine.ParticleSystem")

namespace engine {

namespace {

// A cycle shorter than this would make a looping system spin within one frame.
constexpr float kMinDuration = 0.05f;
// With an interval of 0 the repeat time would never advance, and a burst that repeats for the
// whole cycle would never leave its loop.
constexpr float kMinRepeatInterval = 0.0001f;
const Vector3 kGravity{0.0f, -9.81f, 0.0f};

/// The frame running now, or -1 between frames (and without an engine).
int64_t CurrentFrame() {
  const Engine* engine = Engine::Current();
  return engine && engine->InFrame() ? Time::frameCount() : -1;
}

}  // namespace

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  // Play, Stop, Pause and Clear are overloaded; the casts pick the forms without arguments.
  t.Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
  t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  t.Method("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause));
  t.Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
  // After every other LateUpdate: the frame's emitter positions and particle edits are final.
  t.ExecutionOrder(std::numeric_limits<int>::max());
}

int32_t ParticleSystem::Capacity() const {
  return std::max<int32_t>(0, main_.maxParticles);
}

// maxParticles can be lowered while particles live. The newest ones are dropped, since the buffer
// is in birth order.
void ParticleSystem::FitCapacity() {
  if (particles_.size() <= Capacity()) return;
  particles_.Truncate(Capacity());
  ++version_;
}

// Does not count particles above a capacity lowered since the last FitCapacity, which a const
// method cannot remove.
int32_t ParticleSystem::particleCount() const {
  return std::min(particles_.size(), Capacity());
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
  if (!withChildren) {
    call(*this);
    return;
  }
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    call(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  ForSelfAndChildren(withChildren, [stopBehavior](ParticleSystem& s) { s.StopSelf(stopBehavior); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.state_ = State::Paused; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    s.particles_.Clear();
    ++s.version_;
  });
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the cycle time, the burst counts and the random stream. A paused system whose
  // emission had already ended starts a new cycle instead.
  if (emitting_ && state_ != State::Stopped) {
    state_ = State::Playing;  // resumes a pause; a playing system stays as it is
    return;
  }
  RestartCycle();
  state_ = State::Playing;
  ended_ = false;
}

// Without the clear, living particles go on ageing in Simulate, and the stop action waits until
// the last one is gone.
void ParticleSystem::StopSelf(ParticleSystemStopBehavior stopBehavior) {
  emitting_ = false;
  state_ = State::Stopped;
  if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    particles_.Clear();
    ++version_;
  }
}

void ParticleSystem::RestartCycle() {
  time_ = 0.0f;
  rateAccumulator_ = 0.0f;
  // One counter per burst, holding how many of its repeats this cycle has used up.
  burstsDone_.assign(emission_.bursts.size(), 0);
  emitting_ = true;
  SeedStream();
}

void ParticleSystem::SeedStream() {
  // A fixed randomSeed restarts the same sequence on each Play; otherwise the shared generator
  // supplies a new seed.
  const uint32_t seed = useAutoRandomSeed ? Random::Shared()() : randomSeed;
  random_.Seed(static_cast<int32_t>(seed));
}

bool ParticleSystem::isAlive(bool withChildren) const {
  const auto alive = [](const ParticleSystem& s) {
    return s.isEmitting() || s.particleCount() > 0;
  };
  if (!withChildren) return alive(*this);
  if (alive(*this)) return true;
  for (const ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (alive(*system)) return true;
  return false;
}

Matrix4x4 ParticleSystem::simulationToWorldMatrix() const {
  const Transform& t = transform();
  // Shape mode keeps a scale of one here; EmitInternal passes the object's scale to the spawn
  // points instead.
  Vector3 scale = Vector3::one;
  if (main_.scalingMode == ParticleSystemScalingMode::Hierarchy) scale = t.lossyScale();
  if (main_.scalingMode == ParticleSystemScalingMode::Local) scale = t.localScale;
  return Matrix4x4::TRS(t.position(), t.rotation(), scale);
}

Vector3 ParticleSystem::GravityInSimulationSpace() const {
  if (main_.gravityModifier == 0.0f) return Vector3::zero;
  const Vector3 world = kGravity * main_.gravityModifier;
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) return world;
  // The inverse cancels the system's rotation and scale: at a uniform scale of 2, a pull of 9.81
  // becomes 4.905 here and is 9.81 again once in the world.
  return simulationToWorldMatrix().inverse().MultiplyVector(world);
}

int32_t ParticleSystem::Emit(int32_t count) {
  return EmitInternal(nullptr, count);
}

int32_t ParticleSystem::Emit(const EmitParams& params, int32_t count) {
  return EmitInternal(&params, count);
}

int32_t ParticleSystem::EmitInternal(const EmitParams* params, int32_t count) {
  FitCapacity();
  // FitCapacity must come first: it keeps the upper bound from going below 0, which std::clamp
  // requires. Requests beyond the free room are cut, so 10 asked with 4 free gives 4.
  const int32_t n = std::clamp(count, 0, Capacity() - particles_.size());
  if (n == 0) return 0;
  const int64_t frame = CurrentFrame();
  // The first emission in a frame that Simulate has not yet handled marks where the new particles
  // begin, so that Simulate leaves them unaged this frame. RunEmission sets no mark, because
  // simulatedFrame_ already holds the frame by then.
  if (frame >= 0 && frame != simulatedFrame_ && frame != newFrame_) {
    newFrame_ = frame;
    newFrom_ = particles_.size();
  }
  const Matrix4x4 toWorld = simulationToWorldMatrix();
  const Vector3 shapeScale = main_.scalingMode == ParticleSystemScalingMode::Shape
                                 ? transform().lossyScale()
                                 : Vector3::one;
  for (int32_t i = 0; i < n; ++i)
    particles_.Append(MakeParticle(params, toWorld, shapeScale));
  ++version_;
  return n;
}

Particle ParticleSystem::MakeParticle(const EmitParams* params, const Matrix4x4& frame,
                                      const Vector3& shapeScale) {
  // time_ is written when RunEmission finishes, so the particles of one step share the cycle time
  // at its start.
  const float t = time_ / std::max(kMinDuration, main_.duration);
  // Each call takes one number from random_, whatever the curve. A value given in params skips its
  // draw and so shifts the later ones.
  const auto draw = [this, t](const MinMaxCurve& curve) {
    return curve.Evaluate(t, random_.value());
  };
  Particle p;
  p.randomSeed = params && params->randomSeed ? *params->randomSeed : random_();
  p.startLifetime =
      params && params->startLifetime ? *params->startLifetime : draw(main_.startLifetime);
  p.remainingLifetime = p.startLifetime;

  const bool shapedPosition = !params || !params->position || params->applyShapeToPosition;
  const bool shapedVelocity = !params || !params->velocity;
  Vector3 point, direction{0.0f, 0.0f, 1.0f};
  // One call supplies both point and direction, so they belong to the same spot on the shape. It
  // is skipped, with its draws, when params set both.
  if (shapedPosition || shapedVelocity) {
    ShapePoint(point, direction);
    point = Vector3::Scale(point, shapeScale);
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
      point = frame.MultiplyPoint3x4(point);
      // Only rotated, so the system's scale does not change the particle's speed.
      direction = transform().rotation() * direction;
    }
  }
  if (params && params->position)
    p.position = *params->position + (params->applyShapeToPosition ? point : Vector3::zero);
  else
    p.position = point;
  // shapedVelocity is false only when params holds a velocity, so the dereference has a value.
  p.velocity = shapedVelocity ? direction * draw(main_.startSpeed) : *params->velocity;

  if (params && params->startSize3D)
    p.startSize3D = *params->startSize3D;
  else if (params && params->startSize)
    p.SetStartSize(*params->startSize);
  else if (main_.startSize3D)
    p.startSize3D = {draw(main_.startSizeX), draw(main_.startSizeY), draw(main_.startSizeZ)};
  else
    p.SetStartSize(draw(main_.startSize));

  p.startColor = params && params->startColor ? *params->startColor
                                              : main_.startColor.Evaluate(t, random_.value());
  return p;
}

void ParticleSystem::ShapePoint(Vector3& point, Vector3& direction) {
  point = Vector3::zero;
  direction = {0.0f, 0.0f, 1.0f};
  if (!shape_.enabled) return;
  const float thickness = Mathf::Clamp01(shape_.radiusThickness);
  // The inner edge as a share of the radius: a thickness of 0.25 emits between 0.75 and 1.
  const float inner = 1.0f - thickness;
  switch (shape_.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      direction = random_.onUnitSphere();
      if (shape_.shapeType == ParticleSystemShapeType::Hemisphere)
        direction.z = Mathf::Abs(direction.z);
      // Uniform in the shell's volume.
      const float r = std::cbrt(Mathf::Lerp(inner * inner * inner, 1.0f, random_.value()));
      // The cube root offsets the growth of volume with radius: with inner 0, a draw of 0.125
      // gives half the radius, which encloses an eighth of the volume.
      point = direction * (shape_.radius * r);
      break;
    }
    case ParticleSystemShapeType::Circle:
    case ParticleSystemShapeType::Cone: {
      const float a = random_.Range(0.0f, 2.0f * Mathf::PI);
      // Uniform in the ring's area.
      const float r = std::sqrt(Mathf::Lerp(inner * inner, 1.0f, random_.value()));
      const Vector3 radial{std::cos(a), std::sin(a), 0.0f};
      point = radial * (shape_.radius * r);
      if (shape_.shapeType == ParticleSystemShapeType::Circle) {
        direction = radial;
      } else {
        // The tilt grows from the axis to the rim: with an angle of 30, a particle at half the
        // radius leans 15 degrees. Sine and cosine keep the direction at length 1.
        const float tilt = Mathf::Clamp(shape_.angle, 0.0f, 90.0f) * Mathf::Deg2Rad * r;
        direction = radial * std::sin(tilt) + Vector3{0.0f, 0.0f, std::cos(tilt)};
      }
      break;
    }
    case ParticleSystemShapeType::Box:
      // A unit cube around the origin, sized by shape_.scale below; the direction stays +z.
      point = {random_.value() - 0.5f, random_.value() - 0.5f, random_.value() - 0.5f};
      break;
  }
  const Quaternion rotation =
      Quaternion::Euler(shape_.rotation.x, shape_.rotation.y, shape_.rotation.z);
  // Scale, then rotation, then position. The direction is only rotated, so startSpeed stays the
  // true speed.
  point = shape_.position + rotation * Vector3::Scale(point, shape_.scale);
  direction = rotation * direction;
}

void ParticleSystem::Awake() {
  // Gives Emit a seeded stream even if Play is never called.
  SeedStream();
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Play(false);
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::deltaTime() * main_.simulationSpeed);
}

// Does for one newborn what Advance does for the older particles, in the same order: it moves by
// the old velocity, then adds gravity, for no longer than the life left.
void ParticleSystem::Age(int32_t i, float age, const Vector3& gravity) {
  const float lived = std::max(0.0f, std::min(age, particles_.remaining[i]));
  particles_.px[i] += particles_.vx[i] * lived;
  particles_.py[i] += particles_.vy[i] * lived;
  particles_.pz[i] += particles_.vz[i] * lived;
  particles_.vx[i] += gravity.x * lived;
  particles_.vy[i] += gravity.y * lived;
  particles_.vz[i] += gravity.z * lived;
  particles_.remaining[i] -= lived;
}

void ParticleSystem::Simulate(float dt) {
  if (state_ == State::Paused) return;
  // A negative, infinite or NaN step counts as 0, so time never runs backwards.
  dt = std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
  FitCapacity();
  const Vector3 gravity = GravityInSimulationSpace();
  const int64_t frame = CurrentFrame();
  // Only particles before the mark are aged. The min covers a buffer that was cleared or cut after
  // the mark was set.
  const int32_t born =
      frame >= 0 && frame == newFrame_ ? std::min(newFrom_, particles_.size()) : particles_.size();
  simulatedFrame_ = frame;
  newFrame_ = -1;
  if (born > 0) {
    const bool ran = particles_.Advance(dt, gravity, born);
    if (ran && !main_.keepExpired) particles_.RemoveExpired();
    ++version_;
  }
  // Must follow Advance: the cycle's newborns are aged from their own birth times and would
  // otherwise be aged twice.
  if (isEmitting()) RunEmission(dt);
  EndIfFinished();
}

// Walks the step in pieces, one per cycle touched. With a duration of 5, time_ at 4.9 and dt 0.3,
// the first piece covers 4.9 to 5, then stepEnd drops from 5.2 to 0.2 and the second covers 0 to
// 0.2.
void ParticleSystem::RunEmission(float dt) {
  const float duration = std::max(kMinDuration, main_.duration);
  const Vector3 gravity = GravityInSimulationSpace();
  const float end = time_ + dt;  // in the current cycle's time; moves back when a cycle wraps
  float from = time_;
  float stepEnd = end;
  // Emits `count` particles born at `birth` seconds of the cycle, aged to the step's end.
  const auto emitAt = [&](int32_t count, const std::function<float(int32_t)>& birth) {
    const int32_t first = particles_.size();
    // Capacity may allow fewer than count, so only those made are aged; they sit at the end of the
    // buffer from first on.
    const int32_t made = EmitInternal(nullptr, count);
    for (int32_t k = 0; k < made; ++k)
      Age(first + k, stepEnd - birth(k), gravity);
  };
  for (int cycles = 0; cycles < 1000; ++cycles) {
    const float to = std::min(stepEnd, duration);
    if (emission_.enabled) {
      const float rate = emission_.rateOverTime.Evaluate(from / duration, random_.value());
      // Carries the fraction between steps: a rate of 10 over 0.25 seconds adds 2.5, which emits 2
      // and keeps 0.5.
      rateAccumulator_ += std::max(0.0f, rate) * (to - from);
      const auto count = static_cast<int32_t>(rateAccumulator_);
      if (count > 0) {
        // Takes off the full count even when the capacity refused some, so a full system builds up
        // no backlog.
        rateAccumulator_ -= static_cast<float>(count);
        const float span = to - from;
        emitAt(count, [&](int32_t k) {
          // Spreads births evenly over the piece: two particles over 0 to 0.2 are born at 0.1 and
          // 0.2.
          return from + span * static_cast<float>(k + 1) / static_cast<float>(count);
        });
      }
      if (burstsDone_.size() != emission_.bursts.size())
        burstsDone_.resize(emission_.bursts.size(), 0);
      for (size_t b = 0; b < emission_.bursts.size(); ++b) {
        const ParticleBurst& burst = emission_.bursts[b];
        const float interval = std::max(kMinRepeatInterval, burst.repeatInterval);
        while (burst.cycleCount <= 0 || burstsDone_[b] < burst.cycleCount) {
          // Computed from the repeat number rather than summed, so rounding errors do not build
          // up: time 1 and interval 0.5 give 1, 1.5, 2.
          const float at = burst.time + interval * static_cast<float>(burstsDone_[b]);
          // A repeat after this piece waits for a later step; one at or past the duration does not
          // happen in this cycle.
          if (at > to || at >= duration) break;
          // Counted before the chance is rolled, so a failed roll uses up the repeat instead of
          // being rolled again.
          ++burstsDone_[b];
          if (burst.probability < 1.0f && !(random_.value() < burst.probability)) continue;
          const auto count = static_cast<int32_t>(
              std::lround(burst.count.Evaluate(at / duration, random_.value())));
          emitAt(count, [at](int32_t) { return at; });
        }
      }
    }
    // A step ending exactly on the duration goes on to wrap, so a looping system fires its bursts
    // at time 0 in the same step.
    if (stepEnd < duration) {
      time_ = stepEnd;
      return;
    }
    if (!main_.loop) {
      time_ = duration;
      emitting_ = false;
      return;
    }
    // The next cycle starts where this one ended; the step's end moves into it.
    stepEnd -= duration;
    from = 0.0f;
    burstsDone_.assign(emission_.bursts.size(), 0);
  }
  time_ = 0.0f;  // a step of a thousand cycles: the rest is dropped
}

void ParticleSystem::EndIfFinished() {
  // Particles kept by keepExpired still count, so the end waits until they are cleared.
  if (ended_ || isEmitting() || state_ == State::Paused || particles_.size() > 0) return;
  // Both fields are set before the action runs, so a callback that calls Play is not overwritten
  // afterwards.
  ended_ = true;
  state_ = State::Stopped;
  RunStopAction();
}

void ParticleSystem::RunStopAction() {
  switch (main_.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Object::Destroy(&gameObject());
      break;
    case ParticleSystemStopAction::Callback:
      OnParticleSystemStopped.Invoke();
      break;
  }
}

int32_t ParticleSystem::GetParticles(std::span<Particle> out, int32_t size, int32_t offset) const {
  const int32_t count = particleCount();
  if (offset < 0 || offset >= count || size <= 0) return 0;
  // The smallest limit wins: with 10 particles, offset 8 and size 5, 2 are copied.
  const int32_t n = std::min({size, static_cast<int32_t>(out.size()), count - offset});
  for (int32_t i = 0; i < n; ++i)
    out[i] = particles_.Read(offset + i);
  return n;
}

// Overwrites existing particles and never adds any; the return value tells how many were written.
int32_t ParticleSystem::SetParticles(std::span<const Particle> in, int32_t size, int32_t offset) {
  FitCapacity();
  const int32_t count = particles_.size();
  if (offset < 0 || offset >= count || size <= 0) return 0;
  const int32_t n = std::min({size, static_cast<int32_t>(in.size()), count - offset});
  for (int32_t i = 0; i < n; ++i)
    particles_.Write(offset + i, in[i]);
  ++version_;
  return n;
}

}  // namespace engine
