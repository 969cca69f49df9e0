// GravityController: a marker on scenery objects; it has no behaviour of its own.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace Gameplay {

class GravityController : public engine::Behaviour {
  ENGINE_TYPE(GravityController, engine::Behaviour)
};

}  // namespace Gameplay
