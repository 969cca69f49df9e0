/*
 * Checks where emitter shapes place particles and which way they send them. Each case pairs a
 * setup for the shape module with a condition that a single particle must meet. The loop builds a
 * new system per case, emits 200 particles, reads them back and applies the condition to them one
 * by one. The conditions describe a region and a direction, not exact points, so they do not
 * depend on which points inside the shape get picked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/engine_fixture.h"

namespace particles_test {
namespace {

using engine::ParticleShapeModule;
using engine::ParticleSystem;
using engine::ParticleSystemShapeType;
using engine::Vector3;

class ParticleShape : public testing_support::EngineFixture {
 protected:
  ParticleShape() { MainScene(); }
};

TEST_F(ParticleShape, EachShapeEmitsInsideItselfAndMovesTheWayItSays) {
  struct Case {
    std::string name;
    std::function<void(ParticleShapeModule&)> setup;
    // Receives the particle's velocity as its direction, which works because the loop sets the
    // start speed to 1.
    std::function<bool(const Vector3& position, const Vector3& direction)> holds;
  };
  // Allows for float rounding. The case lambdas hold it by reference, so it has to outlive the
  // table.
  const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
  const std::vector<Case> cases = {
      {"sphere", [](ParticleShapeModule& s) { s.shapeType = ParticleSystemShapeType::Sphere; },
       [&](const Vector3& p, const Vector3& d) {
         // Outwards from the centre, within the radius of 2.
         return p.magnitude() <= 2.0f + 1e-4f && near(d.magnitude(), 1.0f) &&
                Vector3::Dot(p.normalized(), d) > 0.9999f;
       }},
      {"sphere surface",
       [](ParticleShapeModule& s) {
         s.shapeType = ParticleSystemShapeType::Sphere;
         // No thickness leaves only the surface, so particles sit at the full radius and not just
         // within it.
         s.radiusThickness = 0.0f;
       },
       [&](const Vector3& p, const Vector3&) { return near(p.magnitude(), 2.0f); }},
      {"hemisphere",
       [](ParticleShapeModule& s) { s.shapeType = ParticleSystemShapeType::Hemisphere; },
       [&](const Vector3& p, const Vector3& d) {
         // The half kept is the one towards +z, for positions and directions alike.
         return p.z >= 0.0f && d.z >= 0.0f && p.magnitude() <= 2.0f + 1e-4f;
       }},
      {"box",
       [](ParticleShapeModule& s) {
         s.shapeType = ParticleSystemShapeType::Box;
         // The scale is the full size of the box, so particles reach half of it to either side of
         // the centre: 1, 2 and 3.
         s.scale = {2, 4, 6};
       },
       [&](const Vector3& p, const Vector3& d) {
         return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 2.0f && std::abs(p.z) <= 3.0f &&
                d == Vector3(0, 0, 1);
       }},
      {"circle", [](ParticleShapeModule& s) { s.shapeType = ParticleSystemShapeType::Circle; },
       [&](const Vector3& p, const Vector3& d) {
         return p.z == 0.0f && d.z == 0.0f && p.magnitude() <= 2.0f + 1e-4f &&
                near(d.magnitude(), 1.0f);
       }},
      {"cone",
       [](ParticleShapeModule& s) {
         s.shapeType = ParticleSystemShapeType::Cone;
         s.angle = 30.0f;
       },
       [&](const Vector3& p, const Vector3& d) {
         // Tilted outwards by at most the angle, the more the farther from the axis.
         const float tilt = std::acos(std::min(1.0f, d.z / d.magnitude())) * engine::Mathf::Rad2Deg;
         // The tilt grows in proportion to the distance from the axis: with radius 2 and angle 30,
         // a particle at distance 1 tilts by 15 degrees. The sign check makes sure it leans away
         // from the axis. It is skipped near the centre, where outwards has no clear meaning. The
         // cosine is capped at 1 because rounding could push it past what acos accepts.
         return p.z == 0.0f && p.magnitude() <= 2.0f + 1e-4f && tilt <= 30.0f + 1e-3f &&
                near(tilt, 30.0f * p.magnitude() / 2.0f) &&
                (p.magnitude() < 1e-3f || Vector3::Dot(Vector3(p.x, p.y, 0), d) >= 0.0f);
       }},
      {"moved and turned",
       [](ParticleShapeModule& s) {
         s.shapeType = ParticleSystemShapeType::Box;
         // A box without size emits from a single point, so the result shows the shape's own
         // position and rotation and nothing else.
         s.scale = Vector3::zero;
         s.position = {0, 5, 0};
         s.rotation = {-90, 0, 0};  // +z turns to +y
       },
       [&](const Vector3& p, const Vector3& d) {
         return p == Vector3(0, 5, 0) && d == Vector3(0, 1, 0);
       }},
      {"disabled",
       [](ParticleShapeModule& s) {
         // A real shape is chosen and then disabled, so particles spread over a sphere would
         // reveal that the flag was ignored.
         s.shapeType = ParticleSystemShapeType::Sphere;
         s.enabled = false;
       },
       [&](const Vector3& p, const Vector3& d) {
         return p == Vector3::zero && d == Vector3(0, 0, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
      s.main().startSpeed = 1.0f;
      s.shape().radius = 2.0f;
      // Runs after the shared speed and radius are set, so a case can rely on them or override
      // them.
      c.setup(s.shape());
    });
    system.Emit(200);
    std::vector<ParticleSystem::Particle> out(200);
    // Must hold before the loop: if fewer were emitted, the rest of the buffer would be default
    // particles and not results.
    ASSERT_EQ(system.GetParticles(out), 200);
    for (const auto& p : out) {
      ASSERT_TRUE(c.holds(p.position, p.velocity))
          << "position " << p.position.x << ", " << p.position.y << ", " << p.position.z
          << " direction " << p.velocity.x << ", " << p.velocity.y << ", " << p.velocity.z;
    }
  }
}

}  // namespace
}  // namespace particles_test
