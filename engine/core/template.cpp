#include "engine/core/template.h"

#include <algorithm>
#include <vector>

#include "engine/core/content_builder_private.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// The templates whose instances are being built or woken on this thread, outermost first: a
// creation callback that instantiates one of them again would never end.
thread_local std::vector<const Template*> instantiating;

constexpr std::size_t kMaxNestedInstantiations = 64;

}  // namespace

GameObject* Instantiate(const Template& source, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (std::find(instantiating.begin(), instantiating.end(), &source) != instantiating.end()) {
    Log::Error("Cannot instantiate '" + source.name() +
               "': it is being instantiated already ("
               "a template that makes an instance of itself)");
    return nullptr;
  }
  if (instantiating.size() >= kMaxNestedInstantiations) {
    Log::Error("Cannot instantiate '" + source.name() + "': templates instantiate each other " +
               std::to_string(kMaxNestedInstantiations) + " levels deep");
    return nullptr;
  }
  instantiating.push_back(&source);
  struct Leave {
    ~Leave() { instantiating.pop_back(); }
  } leave;
  ContentBuilder builder(&engine->resources(), source.source(), engine->resources().strict());
  std::unique_ptr<GameObject> tree = builder.Build(source.description());
  if (!tree) {
    Log::Error("Cannot instantiate '" + source.name() + "': " + builder.error());
    return nullptr;
  }
  const ObjectId id = tree->id();
  if (parent) {
    ObjectLifecycle::Place(std::move(tree), &parent->gameObject(), nullptr);
  } else {
    Scene* scene = engine->scenes().activeScene();
    if (!scene) scene = &engine->scenes().CreateScene("Untitled");
    ObjectLifecycle::Place(std::move(tree), nullptr, scene);
  }
  // A creation callback may have destroyed it already.
  return static_cast<GameObject*>(ObjectTable::Find(id));
}

}  // namespace engine
