#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"

namespace engine {
namespace {
uint64_t gNextCreationOrder = 1;
}

ENGINE_REGISTER_TYPE(Component, "Engine.Component")

Component::Component() : creationOrder_(gNextCreationOrder++) {}

Transform& Component::transform() const {
  return gameObject_->transform();
}

}  // namespace engine
