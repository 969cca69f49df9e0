/*
 * Numbers components as they are constructed and draws their memory from a slab pool.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/slab_pool_private.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"

namespace engine {
namespace {
uint64_t gNextCreationOrder = 1;
}

ENGINE_REGISTER_TYPE(Component, "Engine.Component")

Component::Component() : creationOrder_(gNextCreationOrder++) {}

namespace {
// Stays incomplete: it is only a template tag for the pool calls, which must use the same one.
struct Components;
}

void* Component::operator new(std::size_t size) {
  return detail::PooledNew<Components>(size);
}
void Component::operator delete(void* component, std::size_t size) noexcept {
  detail::PooledDelete<Components>(component, size);
}

}  // namespace engine
