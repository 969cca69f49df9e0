/*
 * Keeps one set of render settings per scene, keyed by scene id, in a service of the current
 * engine. Active() picks the active scene's set, or the separate noScene set when there is none,
 * and Of() picks a given scene's. The "renderSettings" section, registered during static
 * initialisation, writes through Of().
 */
#include "engine/graphics/render_settings.h"

#include <memory>
#include <unordered_map>

#include "engine/core/content_context.h"
#include "engine/core/engine.h"
#include "engine/core/json_utility.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_sections.h"

namespace engine {
namespace {

struct SceneSettings {
  std::unordered_map<ObjectId, RenderSettings::Values> byScene;
  RenderSettings::Values noScene;

  RenderSettings::Values& For(const Scene& scene) {
    auto it = byScene.find(scene.id());
    if (it != byScene.end()) return it->second;
    // Forget the settings of scenes that are gone before adding one.
    std::erase_if(byScene, [](const auto& entry) { return !ObjectTable::Find(entry.first); });
    return byScene[scene.id()];
  }
};

SceneSettings* Settings() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return &engine->Service<SceneSettings>([] { return std::make_shared<SceneSettings>(); });
}

const bool kSectionRegistered = [] {
  RegisterSceneSection("renderSettings", [](Scene& scene, const nlohmann::json& value,
                                            ContentContext& context, std::string& error) {
    Engine* engine = Engine::Current();
    const bool strict = engine && engine->resources().strict();
    RenderSettings::Values values;
    JsonReader reader(strict, &context);
    // Read into a local first, so a failed read leaves the scene's settings as they were.
    if (!reader.Read(value, values)) {
      error = reader.Error();
      return false;
    }
    RenderSettings::Of(scene) = values;
    return true;
  });
  return true;
}();

}  // namespace

RenderSettings::Values& RenderSettings::Active() {
  static Values detached;
  SceneSettings* settings = Settings();
  if (!settings) {
    // Reset at each call, so a value written without an engine is gone at the next access.
    detached = Values{};
    return detached;
  }
  Engine* engine = Engine::Current();
  Scene* scene = engine->scenes().activeScene();
  return scene ? settings->For(*scene) : settings->noScene;
}

RenderSettings::Values& RenderSettings::Of(const Scene& scene) {
  static Values detached;
  SceneSettings* settings = Settings();
  if (!settings) {
    detached = Values{};
    return detached;
  }
  return settings->For(scene);
}

}  // namespace engine
