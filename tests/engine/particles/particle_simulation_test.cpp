/*
 * Checks how the particle simulation moves, ages and removes particles over whole frames. Tests
 * emit particles with a known position, velocity and lifetime, step the frames with a fixed time,
 * and read the particles back. The first group fixes when the simulation runs within a frame and
 * what ends a particle; the next covers pausing, time scaling, and the space and scale of the
 * simulation. The last group plays a full use case, where coroutines fly bricks in and settle them
 * by writing to their own range of particles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/engine_fixture.h"

namespace particles_test {
namespace {

using engine::ParticleSystem;
using engine::Vector3;

class ParticleSimulation : public testing_support::EngineFixture {
 protected:
  ParticleSimulation() { MainScene(); }

  // Reads one particle from the start of the system's list. It is static so that a lambda without
  // captures can call it. It uses EXPECT because the fatal ASSERT macros only work in functions
  // returning void, so with no particles it records a failure and returns a default one.
  static ParticleSystem::Particle First(const ParticleSystem& system) {
    std::vector<ParticleSystem::Particle> one(1);
    EXPECT_EQ(system.GetParticles(one), 1);
    return one[0];
  }
};

TEST_F(ParticleSimulation, RunsAfterEveryLateUpdateAndAgesParticlesFromTheFrameAfterTheirBirth) {
  ParticleSystem& system = MakeSystem();
  auto& probe = *engine::GameObject::Create("Probe").AddComponent<Probe>();
  std::vector<float> seenInUpdate, seenInLateUpdate;
  int frame = 0;
  probe.onUpdate = [&] {
    // Emitted before the first read, so each recorded frame has a particle to look at.
    if (++frame == 1) system.Emit(At({}, {1, 0, 0}, 10.0f), 1);
    seenInUpdate.push_back(First(system).position.x);
  };
  probe.onLateUpdate = [&] { seenInLateUpdate.push_back(First(system).position.x); };
  StepFrames(3, 0.25);
  // Born in frame 1 at that frame's time: it first moves in frame 2's simulation, which runs
  // after frame 2's LateUpdate.
  EXPECT_THAT(seenInUpdate, testing::ElementsAre(0.0f, 0.0f, 0.25f));
  EXPECT_THAT(seenInLateUpdate, testing::ElementsAre(0.0f, 0.0f, 0.25f));
  // Three frames have run but only two steps counted: 2 x 0.25 = 0.5 units travelled and 10 - 0.5
  // = 9.5 seconds left.
  EXPECT_FLOAT_EQ(First(system).position.x, 0.5f);
  EXPECT_FLOAT_EQ(First(system).remainingLifetime, 9.5f);
}

TEST_F(ParticleSimulation, ParticlesEmittedBetweenFramesMoveInTheNextFrame) {
  ParticleSystem& system = MakeSystem();
  // Born before the frame starts, this particle takes part in that frame's simulation and moves 2
  // x 0.25 = 0.5.
  system.Emit(At({}, {2, 0, 0}, 10.0f), 1);
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(First(system).position.x, 0.5f);
}

TEST_F(ParticleSimulation, EndOfFrameRoutinesSeeTheFramesParticles) {
  ParticleSystem& system = MakeSystem();
  auto& probe = *engine::GameObject::Create("Probe").AddComponent<Probe>();
  system.Emit(At({}, {1, 0, 0}, 10.0f), 1);
  // A value no particle can reach here, so a routine that never resumed shows up as -1.
  float seen = -1.0f;
  // The lambda takes its inputs as parameters because the lambda object is gone after this
  // statement. Captures would go with it, while parameters live in the coroutine's own frame. The
  // references stay valid because both variables outlast the frame stepped below.
  probe.StartCoroutine([](ParticleSystem& s, float& out) -> engine::Routine {
    co_await engine::WaitForEndOfFrame{};
    out = First(s).position.x;
  }(system, seen));
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(seen, 0.25f);
}

TEST_F(ParticleSimulation, ExpiredParticlesAreRemovedInBirthOrder) {
  ParticleSystem& system = MakeSystem();
  // The lifetime doubles as the x position, which tells later which particles were kept and in
  // what order.
  for (float lifetime : {0.1f, 1.0f, 0.1f, 2.0f})
    system.Emit(At({lifetime, 0, 0}, {}, lifetime), 1);
  StepFrames(2, 0.1);
  std::vector<ParticleSystem::Particle> left(4);
  ASSERT_EQ(system.GetParticles(left), 2);
  EXPECT_FLOAT_EQ(left[0].position.x, 1.0f);
  EXPECT_FLOAT_EQ(left[1].position.x, 2.0f);
  // Two steps of 0.1 have passed, so 1.0 - 0.2 = 0.8 is left. The particles with a lifetime of 0.1
  // are gone, and the others keep their relative order.
  EXPECT_NEAR(left[0].remainingLifetime, 0.8f, 1e-6f);
}

TEST_F(ParticleSimulation, KeptParticlesStopWhereTheirLifetimeEndsUntilCleared) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().keepExpired = true; });
  // A quarter of a second at 4 units a second: it ends exactly one unit away.
  system.Emit(At({}, {4, 0, 0}, 0.25f), 1);
  // A brick at rest, with a lifetime far shorter than a frame.
  system.Emit(At({0, 5, 0}, {}, 1.0f / 4096.0f), 1);
  // The lifetime of 0.25 ends halfway through the third frame. Only the remaining 0.05 seconds may
  // count in that step: moving for the full 0.3 would end at 1.2 instead of 1.
  StepFrames(3, 0.1);
  std::vector<ParticleSystem::Particle> kept(2);
  ASSERT_EQ(system.GetParticles(kept), 2);
  EXPECT_FLOAT_EQ(kept[0].position.x, 1.0f);
  EXPECT_EQ(kept[0].remainingLifetime, 0.0f);
  EXPECT_EQ(kept[1].position, Vector3(0, 5, 0));
  // Further frames must neither move nor remove a kept particle.
  StepFrames(10, 0.1);
  ASSERT_EQ(system.GetParticles(kept), 2);
  EXPECT_FLOAT_EQ(kept[0].position.x, 1.0f);
  // Kept particles still count as alive although they have no lifetime left; only clearing them
  // ends that.
  EXPECT_TRUE(system.isAlive());
  system.Clear();
  EXPECT_EQ(system.particleCount(), 0);
  EXPECT_FALSE(system.isAlive());
}

TEST_F(ParticleSimulation, GravityAcceleratesParticles) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().gravityModifier = 2.0f; });
  system.Emit(At({}, {}, 10.0f), 1);
  StepFrames(4, 0.25);
  // Four steps of 0.25 add up to one second, so the speed is the doubled gravity itself.
  EXPECT_NEAR(First(system).velocity.y, -2.0f * 9.81f, 1e-4f);
  // Each step moves by the velocity before that step's gravity: 0.25^2 x (0+1+2+3) x 19.62.
  EXPECT_NEAR(First(system).position.y, -0.0625f * 6.0f * 19.62f, 1e-3f);
}

TEST_F(ParticleSimulation, PausedAndInactiveSystemsChangeNothing) {
  ParticleSystem& paused = MakeSystem({}, "Paused");
  ParticleSystem& inactive = MakeSystem({}, "Inactive");
  for (ParticleSystem* s : {&paused, &inactive})
    s->Emit(At({}, {1, 0, 0}, 1.0f), 1);
  paused.Pause();
  inactive.gameObject().SetActive(false);
  // These 2.5 seconds exceed the lifetime of 1, so a system that was still simulated would have
  // lost its particle.
  StepFrames(5, 0.5);
  EXPECT_EQ(First(paused).position, Vector3::zero);
  EXPECT_EQ(First(inactive).position, Vector3::zero);
  EXPECT_EQ(inactive.particleCount(), 1);
}

TEST_F(ParticleSimulation, TheSimulationSpeedAndTheTimeScaleScaleTheStep) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) { s.main().simulationSpeed = 2.0f; });
  system.Emit(At({}, {1, 0, 0}, 10.0f), 1);
  engine::Time::SetTimeScale(0.5f);
  // The step is 0.25 x 0.5 x 2 = 0.25. Leaving out the time scale would give 0.5, and leaving out
  // the simulation speed 0.125.
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(First(system).position.x, 0.25f);
}

TEST_F(ParticleSimulation, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  struct Case {
    engine::ParticleSystemSimulationSpace space;
    Vector3 expected;
  };
  for (const Case c : {Case{engine::ParticleSystemSimulationSpace::Local, {0, 0, 0}},
                       Case{engine::ParticleSystemSimulationSpace::World, {10, 0, 0}}}) {
    ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
      s.main().simulationSpace = c.space;
      // With no speed and no shape, the particle starts exactly at the emitter and only the choice
      // of space can affect its position.
      s.main().startSpeed = 0.0f;
      s.shape().enabled = false;
    });
    system.transform().SetPosition({10, 0, 0});
    system.Emit(1);
    // Moved after emission. A world space particle keeps the 10 it was born at, while a local one
    // still reads 0 because its position is relative to the system.
    system.transform().SetPosition({20, 0, 0});
    StepFrames(1);
    EXPECT_EQ(First(system).position, c.expected);
  }
}

TEST_F(ParticleSimulation, TheSimulationFrameTakesTheScaleTheScalingModeSays) {
  engine::GameObject& parent = engine::GameObject::Create("Parent");
  parent.transform().localScale = {2, 2, 2};
  struct Case {
    engine::ParticleSystemScalingMode mode;
    Vector3 frameScale;  // what a local unit along x becomes in the world
    float shapeReach;    // where a box point at local x = 0.5 lands in the frame
  };
  // The parent has scale 2 and the system 3. Hierarchy combines them to 6, Local uses the system's
  // 3 alone, and Shape leaves the frame unscaled. In Shape mode the combined scale goes to the
  // emission point instead: 0.5 x 6 = 3.
  for (const Case c : {Case{engine::ParticleSystemScalingMode::Hierarchy, {6, 0, 0}, 0.5f},
                       Case{engine::ParticleSystemScalingMode::Local, {3, 0, 0}, 0.5f},
                       Case{engine::ParticleSystemScalingMode::Shape, {1, 0, 0}, 3.0f}}) {
    ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
      s.main().scalingMode = c.mode;
      s.shape().shapeType = engine::ParticleSystemShapeType::Box;
      // A box without size emits from one point, its own position, so where it lands can be
      // predicted exactly.
      s.shape().scale = Vector3::zero;
      s.shape().position = {0.5f, 0, 0};
    });
    system.transform().SetParent(&parent.transform(), false);
    system.transform().localScale = {3, 3, 3};
    EXPECT_EQ(system.simulationToWorldMatrix().MultiplyVector({1, 0, 0}), c.frameScale);
    system.Emit(1);
    // The shape's own placement is scaled with the emitted point in Shape mode only.
    EXPECT_FLOAT_EQ(First(system).position.x, c.shapeReach);
  }
}

TEST_F(ParticleSimulation, WorldSpaceEmissionTurnsWithTheEmitter) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    s.main().startSpeed = 3.0f;
    s.shape().shapeType = engine::ParticleSystemShapeType::Cone;
    // No angle and no radius reduce the cone to a single ray along +z, which leaves the emitter's
    // rotation to decide the direction.
    s.shape().angle = 0.0f;
    s.shape().radius = 0.0f;
  });
  system.transform().SetPosition({1, 2, 3});
  system.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  system.Emit(1);
  // +z turned by 90 degrees about y is +x.
  EXPECT_EQ(First(system).position, Vector3(1, 2, 3));
  EXPECT_EQ(First(system).velocity, Vector3(3, 0, 0));
}

// Bricks of a building piece: one kept particle per brick, flown in from an offset and put at
// rest exactly when the flight is due to end, by reading and writing the flight's own range.
class BrickFlights : public ParticleSimulation {
 protected:
  BrickFlights() {
    system_ = &MakeSystem([](ParticleSystem& s) {
      // Landed bricks have to stay in the system after their lifetime ends, since the particles
      // themselves are what remains of the flight.
      s.main().keepExpired = true;
      // One slot for each brick of the 2 x 2 x 2 grid, matching the size of the buffer below.
      s.main().maxParticles = 8;
      s.main().startLifetime = 0.5f;
      s.main().scalingMode = engine::ParticleSystemScalingMode::Shape;
    });
    system_->transform().SetPosition({5, 0, 0});
    // A scale that would double the spacing of the bricks if the simulation frame took it on; in
    // Shape mode it does not.
    system_->transform().localScale = {2, 2, 2};
    host_ = engine::GameObject::Create("Host").AddComponent<Probe>();
    buffer_.resize(8);
  }

  /// Brick b of a 2 x 2 x 2 grid of unit cells: x fastest, then z, then y.
  static Vector3 Rest(int b) {
    // Brick 5, for example, gives x = 5 % 2 = 1, y = 5 / 2 / 2 = 1 and z = 5 / 2 % 2 = 0.
    return {static_cast<float>(b % 2), static_cast<float>(b / 2 / 2),
            static_cast<float>(b / 2 % 2)};
  }

  // Adds bricks until the system holds step of them, so the argument is a total and not a number
  // to add. The flight owns the range that starts at the count found on entry. It relies on kept
  // particles holding their index, and must therefore not be combined with clearing or removal.
  engine::Routine Flight(int step) {
    const float lifetime = system_->main().startLifetime.Evaluate(0.0f);
    const Vector3 offset{0, 3, 0};
    const int countWas = system_->particleCount();
    const int count = step - countWas;
    for (int b = countWas; b < step; ++b) {
      // The speed covers the offset in exactly one lifetime: 3 units down in 0.5 seconds is -6 a
      // second.
      auto brick = At(Rest(b) + offset, offset * (-1.0f / lifetime), lifetime);
      brick.startSize3D = Vector3::one;
      system_->Emit(brick, 1);
    }
    // Waits for one smoothed frame less than the lifetime, so the bricks are settled about when
    // they would land.
    co_await engine::WaitForSeconds{lifetime - engine::Time::smoothDeltaTime()};
    // Starts at this flight's first brick but can also return bricks of later flights, up to the
    // size of the buffer. The buffer is shared between flights, which works because nothing
    // suspends between this read and the write below.
    const int read = system_->GetParticles(buffer_, static_cast<int>(buffer_.size()), countWas);
    // Changes only this flight's bricks. Later ones in the buffer are written back as they were
    // read and stay in flight.
    for (int i = 0; i < std::min(count, read); ++i) {
      buffer_[static_cast<size_t>(i)].position = Rest(countWas + i);
      buffer_[static_cast<size_t>(i)].velocity = Vector3::zero;
    }
    system_->SetParticles(buffer_, read, countWas);
  }

  ParticleSystem* system_ = nullptr;
  Probe* host_ = nullptr;
  // Scratch space for the flights; its contents matter only between one read and the write that
  // follows.
  std::vector<ParticleSystem::Particle> buffer_;
};

TEST_F(BrickFlights, OverlappingFlightsEachSettleTheirOwnBricks) {
  host_->StartCoroutine(Flight(3));
  StepFrames(6, 1.0 / 60.0);
  // Starts while the first three bricks are still in the air and adds bricks 3 to 7, so the first
  // flight will read past its own range when it wakes.
  host_->StartCoroutine(Flight(8));
  // Mid-flight the second batch is on its way down.
  StepFrames(6, 1.0 / 60.0);
  std::vector<ParticleSystem::Particle> all(8);
  ASSERT_EQ(system_->GetParticles(all), 8);
  // Brick 7 rests at y = 1 and started at 4. After about 0.1 seconds at 6 units a second it is
  // still well above 1.5.
  EXPECT_GT(all[7].position.y, Rest(7).y + 0.5f);

  // Long enough for both flights to end and for any movement after that to show.
  RunFor(1.0);
  ASSERT_EQ(system_->GetParticles(all), 8);
  for (int b = 0; b < 8; ++b) {
    SCOPED_TRACE(b);
    // Settled bricks are set to their rest position, so no error from the stepped movement is left
    // in it.
    EXPECT_EQ(all[static_cast<size_t>(b)].position, Rest(b));
    EXPECT_EQ(all[static_cast<size_t>(b)].velocity, Vector3::zero);
  }
  // The capacity holds: a ninth brick is refused.
  EXPECT_EQ(system_->Emit(At({}, {}, 0.5f), 1), 0);
}

TEST_F(BrickFlights, BricksPlacedAtOnceStayVisibleAfterTheirTinyLifetime) {
  for (int b = 0; b < 5; ++b) {
    // Placed at the rest position without a flight. The lifetime is over within the first step,
    // and keepExpired is what keeps the brick.
    auto brick = At(Rest(b), Vector3::zero, 1.0f / 4096.0f);
    brick.startSize3D = {0.5f, 0.5f, 0.5f};
    system_->Emit(brick, 1);
  }
  RunFor(2.0);
  std::vector<ParticleSystem::Particle> all(8);
  ASSERT_EQ(system_->GetParticles(all), 5);
  EXPECT_EQ(all[4].position, Rest(4));
  EXPECT_EQ(all[4].startSize3D, Vector3(0.5f, 0.5f, 0.5f));
  // Local space, without the piece's scale: brick 1 sits one unit along the piece's x.
  EXPECT_EQ(system_->simulationToWorldMatrix().MultiplyPoint3x4(Rest(1)), Vector3(6, 0, 0));
}

}  // namespace
}  // namespace particles_test
