/*
 * Looks up shader assets by name and gives property names integer ids. One table of names, guarded
 * by a mutex, serves the whole process, while each shader keeps a list of ids parallel to its
 * properties. Awake and AddProperty build that list, and lookups compare ids against it instead of
 * strings.
 */
#include "engine/graphics/shader.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(engine::Shader, "Engine.Shader")

namespace engine {
namespace {

// Ids are handed out for the process, not per engine, so that ids kept in static tables stay
// valid across engines in one test run.
struct PropertyNames {
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  std::deque<std::string> names;  // index id - 1; a deque keeps returned references valid
};

// Built on the first call, so static initialisers elsewhere can ask for ids whatever order they
// run in.
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

Shader* Shader::Find(std::string_view name) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Shader* shader = engine->resources().Load<Shader>("Shaders/" + std::string(name));
  if (!shader) Log::Warning("Shader \"" + std::string(name) + "\" not found under Shaders/");
  return shader;
}

int Shader::PropertyToID(std::string_view name) {
  PropertyNames& names = Names();
  std::lock_guard lock(names.mutex);
  std::string key(name);
  auto it = names.ids.find(key);
  if (it != names.ids.end()) return it->second;
  // Pushing before taking the size makes ids start at 1: the first name is stored at index 0 and
  // gets id 1.
  names.names.push_back(key);
  const int id = static_cast<int>(names.names.size());
  names.ids.emplace(std::move(key), id);
  return id;
}

const std::string& Shader::IDToProperty(int id) {
  static const std::string kNone;
  PropertyNames& names = Names();
  std::lock_guard lock(names.mutex);
  if (id <= 0 || static_cast<size_t>(id) > names.names.size()) return kNone;
  return names.names[static_cast<size_t>(id - 1)];
}

void Shader::AddProperty(ShaderProperty property) {
  for (auto& existing : properties_) {
    if (existing.name == property.name) {
      // The name is unchanged, so its id in propertyIds_ still fits and no reindexing is needed.
      existing = std::move(property);
      return;
    }
  }
  properties_.push_back(std::move(property));
  IndexProperties();
}

const ShaderProperty* Shader::FindProperty(int nameID) const {
  // Properties filled in through Fields bypass AddProperty, so a length mismatch here triggers the
  // indexing.
  if (propertyIds_.size() != properties_.size()) const_cast<Shader*>(this)->IndexProperties();
  for (size_t i = 0; i < propertyIds_.size(); ++i)
    if (propertyIds_[i] == nameID) return &properties_[i];
  return nullptr;
}

// A name not seen before is given an id by this lookup, even when no shader declares it.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  return FindProperty(PropertyToID(name));
}

void Shader::Awake() {
  IndexProperties();
}

void Shader::IndexProperties() {
  propertyIds_.clear();
  for (const auto& property : properties_)
    propertyIds_.push_back(PropertyToID(property.name));
}

}  // namespace engine
