#include "engine/core/behaviour.h"
#include "engine/core/content_builder_private.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

const char* const kObjectKeys[] = {"name", "active", "transform", "components", "children"};

bool IsObjectKey(const std::string& key) {
  for (const char* k : kObjectKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

ContentBuilder::ContentBuilder(Resources* resources, std::string source, bool strict)
    : resources_(resources), source_(std::move(source)), strict_(strict) {}

ContentBuilder::~ContentBuilder() = default;

// Keeps the first message only, and returns false so that callers can return its result directly.
bool ContentBuilder::Fail(const std::string& where, const std::string& message) {
  if (error_.empty()) error_ = source_ + ": " + where + ": " + message;
  return false;
}

std::unique_ptr<GameObject> ContentBuilder::Create(const nlohmann::json& d,
                                                   const std::string& parentWhere, int depth) {
  if (depth > kMaxDepth) {
    Fail(parentWhere, "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  if (!d.is_object()) {
    Fail(parentWhere, "an object description must be a JSON object");
    return nullptr;
  }
  const auto nameIt = d.find("name");
  std::string name = "GameObject";
  if (nameIt != d.end()) {
    if (!nameIt->is_string()) {
      Fail(parentWhere, "\"name\" must be a string");
      return nullptr;
    }
    name = nameIt->get<std::string>();
  }
  const std::string where = parentWhere + "/" + name;
  if (strict_) {
    for (auto it = d.begin(); it != d.end(); ++it)
      if (!IsObjectKey(it.key())) {
        Fail(where, "unknown member \"" + it.key() + "\"");
        return nullptr;
      }
  }
  auto object = GameObject::CreateDetached(name);
  if (auto active = d.find("active"); active != d.end()) {
    if (!active->is_boolean()) {
      Fail(where, "\"active\" must be true or false");
      return nullptr;
    }
    object->activeSelf_ = active->get<bool>();
  }
  if (auto transform = d.find("transform"); transform != d.end())
    pending_.push_back({&object->transform(), *transform, where + " (Engine.Transform)"});

  if (auto components = d.find("components"); components != d.end()) {
    if (!components->is_array()) {
      Fail(where, "\"components\" must be a list");
      return nullptr;
    }
    for (const auto& c : *components) {
      const auto typeIt = c.is_object() ? c.find("type") : c.end();
      if (typeIt == c.end() || !typeIt->is_string()) {
        Fail(where, "each component needs a \"type\"");
        return nullptr;
      }
      const std::string typeName = typeIt->get<std::string>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) {
        Fail(where, "unknown type \"" + typeName + "\"");
        return nullptr;
      }
      if (!type->create || !type->IsA(Component::StaticType()) ||
          type->IsA(Transform::StaticType())) {
        Fail(where, "\"" + typeName + "\" is not a component that content can add");
        return nullptr;
      }
      std::unique_ptr<Object> created = type->create();
      auto* component = static_cast<Component*>(created.release());
      object->AddComponentUnchecked(std::unique_ptr<Component>(component));
      nlohmann::json fields = c;
      fields.erase("type");
      if (auto enabled = fields.find("enabled"); enabled != fields.end()) {
        auto* behaviour = component->As<Behaviour>();
        if (!behaviour || !enabled->is_boolean()) {
          Fail(where + " (" + typeName + ")", "\"enabled\" must be true or false on a behaviour");
          return nullptr;
        }
        behaviour->enabled_ = enabled->get<bool>();
        fields.erase("enabled");
      }
      pending_.push_back({component, std::move(fields), where + " (" + typeName + ")"});
    }
  }

  if (auto children = d.find("children"); children != d.end()) {
    if (!children->is_array()) {
      Fail(where, "\"children\" must be a list");
      return nullptr;
    }
    for (const auto& c : *children) {
      auto child = Create(c, where, depth + 1);
      if (!child) return nullptr;
      child->LinkParent(object.get());
      object->children_.push_back(std::move(child));
    }
  }
  return object;
}

// Fills an object that already exists at once, without the queue that Build uses.
bool ContentBuilder::ReadObject(Object& object, const nlohmann::json& fields) {
  const TypeInfo& type = object.GetType();
  nlohmann::json members = fields;
  if (members.is_object()) members.erase("type");
  // A type without a reader ignores its members, except in strict mode, where the first one left
  // is an error.
  if (!type.readFields) {
    if (strict_ && members.is_object() && !members.empty())
      return Fail(type.fullName, "unknown member \"" + members.begin().key() + "\"");
    return true;
  }
  JsonReader reader(strict_, this);
  if (!type.readFields(object, reader, members)) return Fail(type.fullName, reader.Error());
  return true;
}

bool ContentBuilder::ReadPending() {
  for (Pending& p : pending_) {
    auto* component = p.target->As<Component>();
    // Relative references in these fields start from this object.
    current_ = component ? &component->gameObject() : nullptr;
    const TypeInfo& type = p.target->GetType();
    if (!type.readFields) {
      if (strict_ && p.fields.is_object() && !p.fields.empty())
        return Fail(p.where, "unknown member \"" + p.fields.begin().key() + "\"");
      continue;
    }
    JsonReader reader(strict_, this);
    if (!type.readFields(*p.target, reader, p.fields)) return Fail(p.where, reader.Error());
  }
  current_ = nullptr;
  pending_.clear();
  return true;
}

std::unique_ptr<GameObject> ContentBuilder::Build(const nlohmann::json& description) {
  error_.clear();
  pending_.clear();
  auto root = Create(description, "", 1);
  if (!root) return nullptr;
  roots_ = {root.get()};
  if (!ReadPending()) return nullptr;
  return root;
}

bool ContentBuilder::BuildRoots(const nlohmann::json& list,
                                std::vector<std::unique_ptr<GameObject>>& roots) {
  error_.clear();
  pending_.clear();
  if (!list.is_array()) return Fail("", "\"objects\" must be a list");
  std::vector<std::unique_ptr<GameObject>> built;
  for (const auto& d : list) {
    auto root = Create(d, "", 1);
    if (!root) return false;
    built.push_back(std::move(root));
  }
  roots_.clear();
  for (auto& r : built)
    roots_.push_back(r.get());
  if (!ReadPending()) return false;
  for (auto& r : built)
    roots.push_back(std::move(r));
  return true;
}

// "/House/Door" finds the root "House", then its child "Door"; "/House" is the root itself; a path
// without the leading slash is looked up under the current object.
Object* ContentBuilder::ResolveRef(std::string_view path, const TypeInfo& type,
                                   std::string& error) {
  GameObject* found = nullptr;
  if (!path.empty() && path.front() == '/') {
    std::string_view rest = path.substr(1);
    const size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    for (GameObject* r : roots_)
      if (r->name() == rootName) {
        found = slash == std::string_view::npos ? r : r->FindChild(rest.substr(slash + 1));
        break;
      }
    // The new roots take precedence; only when they give nothing are the engine's scenes searched,
    // with the full path.
    if (!found) {
      Engine* engine = Engine::Current();
      if (engine) found = engine->scenes().FindByPath(path);
    }
  } else if (current_) {
    found = current_->FindChild(path);
  }
  if (!found) {
    error = "no object at \"" + std::string(path) + "\"";
    return nullptr;
  }
  // For a type that isn't a component the game object itself is the answer; otherwise its
  // component of that type is.
  if (!type.IsA(Component::StaticType())) return found;
  Component* c = found->GetComponent(type);
  if (!c) error = "\"" + std::string(path) + "\" has no " + type.fullName;
  return c;
}

Object* ContentBuilder::ResolveAsset(std::string_view path, const TypeInfo& type,
                                     std::string& error) {
  // Having no resources gives the same error as an asset that can't be loaded.
  Object* asset = resources_ ? resources_->Load(path, type) : nullptr;
  if (!asset) error = "no " + type.fullName + " asset at \"" + std::string(path) + "\"";
  return asset;
}

}  // namespace engine
