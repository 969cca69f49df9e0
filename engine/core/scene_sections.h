// Scene sections: members of scene files other than "objects" that another module reads (the
// per-scene render settings). A reader runs when its scene is built, before any of the scene's
// objects get callbacks; a false return (with `error`) fails the load.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ContentContext;
class Scene;

/// `context` resolves the value's references ({"asset": ...}).
using SceneSectionReader = std::function<bool(Scene& scene, const nlohmann::json& value,
                                              ContentContext& context, std::string& error)>;

/// Call from a static initialiser, before any engine runs.
void RegisterSceneSection(std::string member, SceneSectionReader reader);
/// The registered readers, in registration order.
const std::vector<std::pair<std::string, SceneSectionReader>>& SceneSections();

}  // namespace engine
