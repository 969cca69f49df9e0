/*
 * Names a scene after its path, measures its age on the engine's scaled clock, and hands out its
 * roots as raw pointers in a copied list while the scene keeps ownership.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Scene, "Engine.Scene")

Scene::Scene(std::string path, int buildIndex) : path_(std::move(path)), buildIndex_(buildIndex) {
  const auto slash = path_.rfind('/');
  SetName(slash == std::string::npos ? path_ : path_.substr(slash + 1));
}

Scene::~Scene() {
  roots_.clear();
}

double Scene::timeSinceLoad() const {
  Engine* engine = Engine::Current();
  // Without a current engine there is no clock to compare with, so the age reads 0.
  return engine ? engine->time().time - loadTime_ : 0.0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_)
    roots.push_back(r.get());
  return roots;
}

}  // namespace engine
