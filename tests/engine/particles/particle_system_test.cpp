/*
 * Checks how a particle system emits, ages, stops and reads its settings. The systems come from
 * MakeSystem, which leaves them silent until a test sets a rate or a burst, except the last one,
 * which is made from content. A test emits by hand or calls Play, steps frames, then reads the
 * particles back, often through All. Where a rate decides the exact count, frames last 1/8 s,
 * which floating point holds exactly.
 */
#include "engine/particles/particle_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/engine_fixture.h"

namespace particles_test {
namespace {

using engine::ParticleSystem;
using engine::ParticleSystemStopAction;
using engine::ParticleSystemStopBehavior;
using engine::Vector3;

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  ParticleSystemTest() { MainScene(); }

  // Sizes the buffer by the particle count first, since GetParticles fills no more than the buffer
  // holds. The result is a copy in emission order, so a test can keep it and compare it with a
  // later state.
  static std::vector<ParticleSystem::Particle> All(const ParticleSystem& system) {
    std::vector<ParticleSystem::Particle> out(static_cast<size_t>(system.particleCount()));
    system.GetParticles(out);
    return out;
  }
};

TEST_F(ParticleSystemTest, EmitBeyondTheCapacityKeepsTheCapacityAndReportsWhatWasEmitted) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().maxParticles = 5; });
  // Emit returns how many particles were really added: 8 asked with room for 5 gives 5, and a full
  // system then gives 0.
  EXPECT_EQ(system.Emit(8), 5);
  EXPECT_EQ(system.particleCount(), 5);
  EXPECT_EQ(system.Emit(1), 0);
  EXPECT_EQ(system.Emit(0), 0);
  EXPECT_EQ(system.Emit(-3), 0);
  EXPECT_EQ(system.Emit(At({}, {}, 1.0f), 2), 0);
  EXPECT_EQ(system.particleCount(), 5);
  // Nor does the emission of a playing system go past it.
  system.emission().rateOverTime = 1000.0f;
  system.Play();
  StepFrames(3);
  EXPECT_EQ(system.particleCount(), 5);
}

TEST_F(ParticleSystemTest, LoweringTheCapacityDropsTheNewestParticles) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().maxParticles = 4; });
  for (int i = 0; i < 4; ++i)
    system.Emit(At({static_cast<float>(i), 0, 0}, {}, 10.0f), 1);
  // The new capacity applies at once, as the count is 2 before a frame runs. The particles at x =
  // 0 and 1 stay, those at 2 and 3 go.
  system.main().maxParticles = 2;
  EXPECT_EQ(system.particleCount(), 2);
  StepFrames(1);
  const auto particles = All(system);
  ASSERT_EQ(particles.size(), 2u);
  EXPECT_EQ(particles[0].position, Vector3(0, 0, 0));
  EXPECT_EQ(particles[1].position, Vector3(1, 0, 0));
  // A negative capacity acts as zero: it drops the two particles left and lets no new one in.
  system.main().maxParticles = -1;
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_EQ(system.Emit(1), 0);
}

TEST_F(ParticleSystemTest, EmitParamsOverrideTheStartValuesAndTheShape) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().startLifetime = 3.0f;
    s.main().startSpeed = 2.0f;
    s.main().startSize = 0.5f;
    s.main().startColor = engine::Color::red;
    s.shape().shapeType = engine::ParticleSystemShapeType::Box;
    s.shape().position = {0, 0, 10};
  });
  // A field left unset in the params falls back to the system's own value. The three emissions set
  // nearly everything, only the size, and nothing, and become p[0], p[1] and p[2].
  ParticleSystem::EmitParams params;
  params.position = Vector3(1, 2, 3);
  params.velocity = Vector3(0, 1, 0);
  params.startSize3D = Vector3(1, 2, 3);
  params.startLifetime = 0.25f;
  params.startColor = engine::Color::blue;
  system.Emit(params, 1);
  ParticleSystem::EmitParams sized;
  sized.startSize = 4.0f;
  system.Emit(sized, 1);
  system.Emit(1);

  const auto p = All(system);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].position, Vector3(1, 2, 3));
  EXPECT_EQ(p[0].velocity, Vector3(0, 1, 0));
  EXPECT_EQ(p[0].startSize3D, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(p[0].startLifetime, 0.25f);
  EXPECT_FLOAT_EQ(p[0].remainingLifetime, 0.25f);
  EXPECT_EQ(p[0].startColor, engine::Color::blue);
  // Unset values come from the system: the box shape around (0, 0, 10), moving along +z.
  EXPECT_EQ(p[1].startSize3D, Vector3(4, 4, 4));
  EXPECT_EQ(p[1].velocity, Vector3(0, 0, 2));
  EXPECT_NEAR(p[1].position.z, 10.0f, 0.5f);
  EXPECT_FLOAT_EQ(p[2].startSize(), 0.5f);
  EXPECT_FLOAT_EQ(p[2].startLifetime, 3.0f);
  EXPECT_EQ(p[2].startColor, engine::Color::red);
}

TEST_F(ParticleSystemTest, StartSize3DDrawsEachAxis) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().startSize3D = true;
    s.main().startSizeX = 1.0f;
    s.main().startSizeY = 2.0f;
    s.main().startSizeZ = engine::MinMaxCurve(3.0f, 4.0f);
  });
  system.Emit(20);
  for (const auto& p : All(system)) {
    EXPECT_FLOAT_EQ(p.startSize3D.x, 1.0f);
    EXPECT_FLOAT_EQ(p.startSize3D.y, 2.0f);
    EXPECT_GE(p.startSize3D.z, 3.0f);
    EXPECT_LE(p.startSize3D.z, 4.0f);
  }
}

TEST_F(ParticleSystemTest, GetAndSetParticlesFromAnOffset) {
  ParticleSystem& system = MakeSystem();
  for (int i = 0; i < 5; ++i)
    system.Emit(At({static_cast<float>(i), 0, 0}, {1, 0, 0}, 10.0f), 1);
  std::vector<ParticleSystem::Particle> buffer(10);

  struct Case {
    int size, offset, read;
  };
  // The count read is the smallest of the size, the buffer's length and the particles past the
  // offset: size 10 at offset 2 of 5 particles gives 3. An offset at the end, a negative offset
  // and a zero or negative size give 0.
  for (const Case c : {Case{10, 2, 3}, Case{2, 1, 2}, Case{10, 0, 5}, Case{10, 5, 0},
                       Case{10, -1, 0}, Case{0, 0, 0}, Case{-2, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " offset " << c.offset);
    ASSERT_EQ(system.GetParticles(buffer, c.size, c.offset), c.read);
    if (c.read > 0) {
      EXPECT_EQ(buffer[0].position.x, static_cast<float>(c.offset));
    }
  }

  // Write back three at offset 2, with the velocity removed: only those three change.
  ASSERT_EQ(system.GetParticles(buffer, 10, 2), 3);
  for (int i = 0; i < 3; ++i) {
    buffer[i].position.y = 7.0f;
    buffer[i].velocity = Vector3::zero;
  }
  EXPECT_EQ(system.SetParticles(buffer, 3, 2), 3);
  // Writing never adds particles: only the existing ones past the offset are written.
  EXPECT_EQ(system.SetParticles(buffer, 10, 3), 2);
  EXPECT_EQ(system.SetParticles(buffer, 1, 5), 0);
  EXPECT_EQ(system.particleCount(), 5);
  // Particles 3 and 4 are left out of these checks: the second write put buffer[0] and buffer[1],
  // read from particles 2 and 3, over them, so they no longer hold their own x.
  const auto p = All(system);
  EXPECT_EQ(p[1].position, Vector3(1, 0, 0));
  EXPECT_EQ(p[2].position, Vector3(2, 7, 0));
  EXPECT_EQ(p[2].velocity, Vector3::zero);
  // A span shorter than the size bounds the copy.
  EXPECT_EQ(system.GetParticles(std::span(buffer).first(1), 10, 0), 1);
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenTheObjectBecomesActive) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().playOnAwake = true; });
  EXPECT_TRUE(system.isPlaying());
  EXPECT_TRUE(system.isEmitting());
  ParticleSystem& idle = MakeSystem();
  EXPECT_TRUE(idle.isStopped());
  EXPECT_FALSE(idle.isAlive());
}

TEST_F(ParticleSystemTest, PlayStopPauseAndClearMoveBetweenTheStates) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().startLifetime = 10.0f;
    s.emission().rateOverTime = 10.0f;
  });
  // Replaces the rate of 10 from the setup once the system has woken. Eight frames of 1/8 s make
  // one second, so a count of 8 shows that the later rate is used.
  system.emission().rateOverTime = 8.0f;
  system.Play();
  StepFrames(8, 0.125);
  const int32_t emitted = system.particleCount();
  EXPECT_EQ(emitted, 8);

  system.Pause();
  EXPECT_TRUE(system.isPaused());
  EXPECT_FALSE(system.isPlaying());
  const auto frozen = All(system);
  // A second of paused frames must move no particle, emit none and leave time() at 1, so that the
  // next Play goes on from there instead of starting over.
  RunFor(1.0, 0.1);
  EXPECT_EQ(All(system)[0].position, frozen[0].position);
  EXPECT_EQ(system.particleCount(), emitted);

  system.Play();  // resumes
  EXPECT_TRUE(system.isEmitting());
  EXPECT_FLOAT_EQ(system.time(), 1.0f);

  system.Stop();
  EXPECT_TRUE(system.isStopped());
  EXPECT_FALSE(system.isEmitting());
  EXPECT_TRUE(system.isAlive());
  // A stopped system emits no more but moves its particles on.
  const auto before = All(system);
  StepFrames(1, 0.1);
  EXPECT_EQ(system.particleCount(), emitted);
  EXPECT_NE(All(system)[0].position, before[0].position);

  system.Clear();
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isAlive());

  system.Play();
  system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayStopAndIsAliveReachChildSystems) {
  ParticleSystem& parent = MakeSystem({}, "Parent");
  ParticleSystem& child = MakeSystem({}, "Child");
  child.transform().SetParent(&parent.transform());
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  // With false the call touches only the parent. The child plays on, so isAlive() is true for the
  // parent through its child, while isAlive(false) looks at the parent alone.
  parent.Stop(false);
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(parent.isAlive());
  EXPECT_FALSE(parent.isAlive(false));
  parent.Stop();
  // Both systems are stopped by now, so the parent counts as alive only through this one particle
  // of the child, and parent.Clear() removes it.
  child.Emit(1);
  EXPECT_TRUE(parent.isAlive());
  parent.Clear();
  EXPECT_FALSE(parent.isAlive());
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateAndTheBursts) {
  // Frames of 1/8 s and a rate of 8 a second: one particle a frame, with no rounding.
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().duration = 2.0f;
    s.main().startLifetime = 100.0f;
    s.main().maxParticles = 100;
    s.emission().rateOverTime = 8.0f;
    // At 0.5 s and 0.75 s of each cycle.
    s.emission().bursts.push_back({0.5f, 7.0f, 2, 0.25f, 1.0f});
  });
  // Three frames reach 0.375 s and give 3. The fourth reaches 0.5 s and adds the first 7, making
  // 11; the sixth reaches 0.75 s, making 20. After 16 frames the 2 s cycle ends with 30 and time()
  // wraps to 0. The second cycle doubles that to 60, since the lifetime and the capacity of 100
  // remove none.
  system.Play();
  StepFrames(3, 0.125);
  EXPECT_EQ(system.particleCount(), 3);
  StepFrames(1, 0.125);
  EXPECT_EQ(system.particleCount(), 4 + 7);
  StepFrames(2, 0.125);
  EXPECT_EQ(system.particleCount(), 6 + 14);
  StepFrames(10, 0.125);
  EXPECT_EQ(system.particleCount(), 16 + 14);
  EXPECT_FLOAT_EQ(system.time(), 0.0f);
  // The next cycle emits its bursts again.
  StepFrames(16, 0.125);
  EXPECT_EQ(system.particleCount(), 60);
}

TEST_F(ParticleSystemTest, ABurstOfZeroProbabilityNeverFires) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.emission().bursts.push_back({0.0f, 5.0f, 0, 0.1f, 0.0f});
  });
  system.Play();
  RunFor(1.0, 0.1);
  EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ACycleThatDoesNotLoopEndsAndRunsItsStopAction) {
  struct Case {
    ParticleSystemStopAction action;
    bool activeAfter, destroyedAfter, called;
  };
  for (const Case c : {Case{ParticleSystemStopAction::None, true, false, false},
                       Case{ParticleSystemStopAction::Disable, false, false, false},
                       Case{ParticleSystemStopAction::Destroy, true, true, false},
                       Case{ParticleSystemStopAction::Callback, true, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.action));
    ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
      s.main().loop = false;
      s.main().duration = 1.0f;
      s.main().startLifetime = 0.5f;
      s.main().stopAction = c.action;
      s.emission().rateOverTime = 10.0f;
    });
    int called = 0;
    system.OnParticleSystemStopped.AddListener([&called] { ++called; });
    engine::Ref<engine::GameObject> object(&system.gameObject());
    system.Play();
    // At 1.1 s the cycle of 1 s is over and emission has ended, but the last particles live for
    // 0.5 s and keep the system playing. At 1.8 s, after the next 7 frames, they are gone and the
    // stop action has run.
    StepFrames(11, 0.1);
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying());
    EXPECT_TRUE(system.isAlive());
    StepFrames(7, 0.1);
    ASSERT_EQ(object == nullptr, c.destroyedAfter);
    // After Destroy, system refers to a component that no longer exists, so the checks below must
    // not touch it.
    if (c.destroyedAfter) continue;
    EXPECT_FALSE(system.isAlive());
    EXPECT_TRUE(system.isStopped());
    EXPECT_EQ(system.gameObject().activeSelf(), c.activeAfter);
    EXPECT_EQ(called, c.called ? 1 : 0);
    // Only once.
    RunFor(0.5, 0.1);
    EXPECT_EQ(called, c.called ? 1 : 0);
  }
}

TEST_F(ParticleSystemTest, AStopActionWaitsForTheLastParticle) {
  ParticleSystem& system = MakeSystem(
      [](ParticleSystem& s) { s.main().stopAction = ParticleSystemStopAction::Callback; });
  int called = 0;
  system.OnParticleSystemStopped.AddListener([&called] { ++called; });
  // A system that never played ends nothing: emitting into it alone is no play.
  system.Emit(At({}, {}, 0.1f), 1);
  RunFor(0.5, 0.1);
  EXPECT_EQ(called, 0);
  system.Play();
  // This particle outlives the Stop by 0.3 s: after two frames of 0.1 s it still holds the
  // callback back, after four it is gone and the callback has run once.
  system.Emit(At({}, {}, 0.3f), 1);
  system.Stop();
  StepFrames(2, 0.1);
  EXPECT_EQ(called, 0);
  StepFrames(2, 0.1);
  EXPECT_EQ(called, 1);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  const auto make = [](uint32_t seed) {
    return [seed](ParticleSystem& s) {
      s.randomSeed = seed;
      s.main().startLifetime = engine::MinMaxCurve(1.0f, 5.0f);
      s.main().startSpeed = engine::MinMaxCurve(1.0f, 2.0f);
      s.main().startColor = engine::MinMaxGradient(engine::Color::red, engine::Color::blue);
      s.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
      s.emission().rateOverTime = 40.0f;
    };
  };
  // A and B share a seed and C has another. All three step in the same frames, so equal results
  // for A and B also mean that they do not draw from one shared random stream.
  ParticleSystem& a = MakeSystem(make(7), "A");
  ParticleSystem& b = MakeSystem(make(7), "B");
  ParticleSystem& c = MakeSystem(make(8), "C");
  for (ParticleSystem* s : {&a, &b, &c})
    s->Play();
  // 40 a second is 5 for each frame of 1/8 s, so 25 in all; the shortest lifetime is 1 s, so none
  // has expired.
  StepFrames(5, 0.125);
  const auto pa = All(a), pb = All(b), pc = All(c);
  ASSERT_EQ(pa.size(), 25u);
  ASSERT_EQ(pb.size(), pa.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    EXPECT_EQ(pa[i].position, pb[i].position);
    EXPECT_EQ(pa[i].velocity, pb[i].velocity);
    EXPECT_EQ(pa[i].startLifetime, pb[i].startLifetime);
    EXPECT_EQ(pa[i].startColor, pb[i].startColor);
    EXPECT_EQ(pa[i].randomSeed, pb[i].randomSeed);
  }
  EXPECT_NE(pa[0].position, pc[0].position);
}

TEST_F(ParticleSystemTest, AutomaticSeedsFollowTheEnginesSeed) {
  const auto run = [&](int32_t engineSeed) {
    // Must come before MakeSystem: the system takes its automatic seed when it wakes, so a later
    // call would miss the first three particles.
    engine::Random::InitState(engineSeed);
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
      s.useAutoRandomSeed = true;
      s.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
    });
    system.Emit(3);  // before any play: seeded when it woke
    system.Play();
    system.Emit(3);
    auto particles = All(system);
    engine::Object::DestroyImmediate(&system.gameObject());
    return particles;
  };
  const auto first = run(5), again = run(5), other = run(6);
  ASSERT_EQ(first.size(), 6u);
  for (size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i].position, again[i].position) << i;
  // Index 0 was emitted before Play and index 3 is the first one after it, so both stages are
  // checked to depend on the engine's seed.
  EXPECT_NE(first[0].position, other[0].position);
  EXPECT_NE(first[3].position, other[3].position);
}

TEST_F(ParticleSystemTest, SettingsAndListenersAreReadFromContent) {
  // The enum settings are stored as numbers: stopAction 3 reads as Callback, simulationSpace 1 as
  // World, scalingMode 2 as Shape and shapeType 0 as Sphere. Renumbering those enums would change
  // what this content means.
  const auto description = nlohmann::json::parse(R"({
    "name": "Sparks",
    "components": [{"type": "Engine.ParticleSystem", "randomSeed": 3, "useAutoRandomSeed": false,
      "main": {"duration": 2, "loop": false, "maxParticles": 12, "keepExpired": true,
               "playOnAwake": true, "stopAction": 3, "simulationSpace": 1, "scalingMode": 2,
               "startLifetime": {"mode": 3, "constantMin": 1, "constantMax": 2}},
      "emission": {"rateOverTime": {"mode": 0, "constantMax": 0},
                   "bursts": [{"time": 0, "count": {"mode": 0, "constantMax": 20}}]},
      "shape": {"shapeType": 0, "radius": 0.5}}]})");
  engine::Template sparks("sparks", description);
  auto* system = engine::Instantiate<ParticleSystem>(sparks);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->main().maxParticles, 12);
  EXPECT_FALSE(system->main().loop);
  EXPECT_TRUE(system->main().keepExpired);
  EXPECT_EQ(system->main().stopAction, ParticleSystemStopAction::Callback);
  EXPECT_EQ(system->main().simulationSpace, engine::ParticleSystemSimulationSpace::World);
  EXPECT_EQ(system->main().scalingMode, engine::ParticleSystemScalingMode::Shape);
  EXPECT_EQ(system->shape().shapeType, engine::ParticleSystemShapeType::Sphere);
  EXPECT_FLOAT_EQ(system->shape().radius, 0.5f);
  EXPECT_EQ(system->randomSeed, 3u);
  EXPECT_TRUE(system->isPlaying());
  // The burst at time 0 needs a frame to fire, and with a rate of 0 nothing else emits.
  StepFrames(1);
  // The burst of 20 meets the capacity of 12.
  EXPECT_EQ(system->particleCount(), 12);
}

}  // namespace
}  // namespace particles_test
