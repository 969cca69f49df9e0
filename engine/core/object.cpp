/*
 * Ties each object's lifetime to its slot in the object table and passes both ways of destroying
 * one to ObjectLifecycle, which does the work.
 */
#include "engine/core/object.h"

#include "engine/core/lifecycle_private.h"
#include "engine/core/type_registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Object, "Engine.Object")

Object::Object() : id_(ObjectTable::Add(this)) {}

Object::~Object() {
  ObjectTable::Remove(id_);
}

void Object::Destroy(Object* object) {
  if (object) ObjectLifecycle::RequestDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
  if (object) ObjectLifecycle::DestroyNow(*object);
}

}  // namespace engine
