// CarController: the background cars of the scenery. It keeps the length of the first car's
// path (start to finish) from the moment it starts; MoveToPosition slides the first car to a
// point over a given time.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"

namespace Gameplay {

class CarController : public engine::Behaviour {
  ENGINE_TYPE(CarController, engine::Behaviour)
 public:
  struct SliceCar {
    engine::Ref<engine::GameObject> CarGO;
    engine::Ref<engine::GameObject> StartPoint;
    engine::Ref<engine::GameObject> AppearPoint;
    engine::Ref<engine::GameObject> DissappearPoint;
    engine::Ref<engine::GameObject> FinishPoint;
    float SliceSpeed = 1;
    float MoveSpeed = 1;
    int32_t CarLayerID = 0;

    template <class V>
    void Fields(V& v) {
      v("CarGO", CarGO);
      v("StartPoint", StartPoint);
      v("AppearPoint", AppearPoint);
      v("DissappearPoint", DissappearPoint);
      v("FinishPoint", FinishPoint);
      v("SliceSpeed", SliceSpeed);
      v("MoveSpeed", MoveSpeed);
      v("CarLayerID", CarLayerID);
    }
  };

  std::vector<SliceCar> BackgroundCars;

  template <class V>
  void Fields(V& v) {
    v("BackgroundCars", BackgroundCars);
  }

  void Start() override;
  float PathLength() const { return pathLength_; }
  float StartTime() const { return startTime_; }
  /// Moves the first car to `position`, linearly over `timeToMove` seconds.
  engine::Routine MoveToPosition(engine::Transform* unused, engine::Vector3 position,
                                 float timeToMove);

 private:
  float startTime_ = 0;
  float pathLength_ = 0;
};

}  // namespace Gameplay
