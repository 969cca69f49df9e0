// Template: an object tree described in content, instantiated on demand. Instantiation builds
// the whole tree first, then places it and runs the creation callbacks in hierarchy order.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/data_asset.h"

namespace engine {

class GameObject;
class Transform;

class Template final : public DataAsset {
 public:
  using Super = DataAsset;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Template() = default;
  Template(std::string source, nlohmann::json description)
      : source_(std::move(source)), description_(std::move(description)) {}

  const nlohmann::json& description() const { return description_; }
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  nlohmann::json description_;
};

/// A new instance under `parent` (null: a root of the active scene); null when the template
/// does not build (logged).
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
/// As Instantiate; returns the root's component of type T (null when it has none).
template <class T>
T* Instantiate(const Template& source, Transform* parent = nullptr);

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* Instantiate(const Template& source, Transform* parent) {
  GameObject* root = Instantiate(source, parent);
  return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
