#include "ui/hud/widgets/auto_rotation.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"

ENGINE_REGISTER_TYPE(Utils::AutoRotation, "Utils.AutoRotation")

namespace Utils {

void AutoRotation::Start() {
  rotationVelocity +=
      engine::Vector3(std::max(0.0f, randomizeVelocity.x) * engine::Random::value(),
                      std::max(0.0f, randomizeVelocity.y) * engine::Random::value(),
                      std::max(0.0f, randomizeVelocity.z) * engine::Random::value());
}

void AutoRotation::Update() {
  const float dt = unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  engine::Transform& t = transform();
  t.SetLocalEulerAngles(t.localEulerAngles() + rotationVelocity * dt);
}

}  // namespace Utils
