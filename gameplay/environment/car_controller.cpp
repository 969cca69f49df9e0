/*
 * Both methods work on the first entry of BackgroundCars and leave early when the list is empty.
 * Start measures the path once, so later movement of its end points does not alter the stored
 * length, and the routine does not read that length.
 */
#include "gameplay/environment/car_controller.h"

#include "engine/core/time.h"

namespace Gameplay {

void CarController::Start() {
  startTime_ = static_cast<float>(engine::Time::time());
  if (BackgroundCars.empty()) return;
  const SliceCar& car = BackgroundCars.front();
  const engine::GameObject* start = car.StartPoint.Get();
  const engine::GameObject* finish = car.FinishPoint.Get();
  if (start && finish)
    pathLength_ =
        engine::Vector3::Distance(start->transform().position(), finish->transform().position());
}

engine::Routine CarController::MoveToPosition(engine::Transform*, engine::Vector3 position,
                                              float timeToMove) {
  if (BackgroundCars.empty()) co_return;
  engine::Ref<engine::GameObject> car = BackgroundCars.front().CarGO;
  if (!car) co_return;
  const engine::Vector3 from = car->transform().position();
  for (float t = 0.0f; t < 1.0f;) {
    // A duration of zero or less gives a full step, so the car jumps to its target at once. At 0.1
    // s frames over 0.5 s the step is 0.2.
    t += timeToMove > 0.0f ? engine::Time::deltaTime() / timeToMove : 1.0f;
    // The object may have gone while the routine was suspended.
    if (!car) co_return;
    car->transform().SetPosition(engine::Vector3::Lerp(from, position, t < 1.0f ? t : 1.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::CarController, "Gameplay.CarController")
