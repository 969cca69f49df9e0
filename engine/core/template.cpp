/*
 * Builds a template's whole object tree, then hands its ownership to ObjectLifecycle::Place,
 * either under the given parent or as a root of the active scene. With no current engine the
 * result is null and nothing is logged; a failed build is logged and places nothing.
 */
#include "engine/core/template.h"

#include "engine/core/content_builder_private.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine {

GameObject* Instantiate(const Template& source, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  ContentBuilder builder(&engine->resources(), source.source(), engine->resources().strict());
  std::unique_ptr<GameObject> tree = builder.Build(source.description());
  if (!tree) {
    Log::Error("Cannot instantiate '" + source.name() + "': " + builder.error());
    return nullptr;
  }
  // Taken before the tree is moved away: the final lookup goes by id, since a raw pointer could
  // dangle by then.
  const ObjectId id = tree->id();
  if (parent) {
    ObjectLifecycle::Place(std::move(tree), &parent->gameObject(), nullptr);
  } else {
    Scene* scene = engine->scenes().activeScene();
    // The created scene becomes the active one, so later parentless instances join it.
    if (!scene) scene = &engine->scenes().CreateScene("Untitled");
    ObjectLifecycle::Place(std::move(tree), nullptr, scene);
  }
  // A creation callback may have destroyed it already.
  return static_cast<GameObject*>(ObjectTable::Find(id));
}

}  // namespace engine
