#include "engine/core/component.h"

#include <new>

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

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every component is its own allocation, so a use after free is caught;
// aligned as the slabs align, since components may ask for cache-line alignment.
void* Component::operator new(std::size_t size) {
  return ::operator new (size, std::align_val_t{detail::SlabPool::kGranule});
}
void Component::operator delete(void* component, std::size_t) noexcept {
  ::operator delete (component, std::align_val_t{detail::SlabPool::kGranule});
}
#else
namespace {
struct Components;
detail::SlabPool& Pool() {
  return detail::LastingPool<Components>();
}
}  // namespace

void* Component::operator new(std::size_t size) {
  return Pool().Allocate(size);
}
void Component::operator delete(void* component, std::size_t size) noexcept {
  Pool().Free(component, size);
}
#endif

}  // namespace engine
