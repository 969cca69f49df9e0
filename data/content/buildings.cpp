/*
 * Indexes the building definitions by scene name and finds the loaded scene that belongs to a
 * building. OnEnable fills the index that the name lookup reads, so it must run first, and again
 * if the list is reordered or resized.
 */
#include "data/content/buildings.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(Data::Buildings, "Data.Buildings")

namespace Data {

void Buildings::OnEnable() {
  namedBuildings_.clear();
  for (size_t i = 0; i < buildings.size(); ++i) {
    BuildingInfo& info = buildings[i];
    if (!namedBuildings_.emplace(info.scene, i).second)
      engine::Log::Error("Building " + info.scene +
                         " is defined more than once; the first definition is kept");
    // A repeated definition is initialised too, so its index and element lookup work when it is
    // reached through All.
    info.Init(static_cast<int32_t>(i));
  }
}

const Buildings::BuildingInfo* Buildings::Initial() const {
  if (buildings.empty()) {
    engine::Log::Error("Buildings has no building definitions");
    return nullptr;
  }
  return &buildings.front();
}

const Buildings::BuildingInfo* Buildings::operator[](std::string_view name) const {
  // The map's transparent comparator lets a string_view be searched without building a string.
  auto it = namedBuildings_.find(name);
  return it == namedBuildings_.end() ? nullptr : &buildings[it->second];
}

bool Buildings::FindCurrentBuildingScene(engine::Scene*& scene) {
  scene = nullptr;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return false;
  for (engine::Scene* loaded : engine->scenes().loadedScenes()) {
    // The folder text may stand anywhere in the path, so a prefix before it does not matter.
    if (loaded->path().find(SceneBuildingsPath) != std::string::npos) {
      scene = loaded;
      return true;
    }
  }
  return false;
}

}  // namespace Data
