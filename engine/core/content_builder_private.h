// ContentBuilder: turns an object description into a detached object tree in two steps: first
// every object and component is created, then every field is read with references resolved
// against the finished tree. Nothing is placed and no callback runs here; on any error the
// partial tree is discarded and the error names the file, the object and the member.
//
// Description: {"name", "active", "transform": {...}, "components": [{"type": "Data.X",
// "enabled": bool, ...fields}], "children": [...]}.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/content_context.h"

namespace engine {

class GameObject;
class Resources;

class ContentBuilder final : public ContentContext {
 public:
  /// `source` names the file in errors; `strict` rejects unknown members.
  ContentBuilder(Resources* resources, std::string source, bool strict);
  ~ContentBuilder() override;

  std::unique_ptr<GameObject> Build(const nlohmann::json& description);
  /// Builds a list of root descriptions; all or none.
  bool BuildRoots(const nlohmann::json& list, std::vector<std::unique_ptr<GameObject>>& roots);
  /// Reads `fields` (a JSON object, "type" ignored) into a data asset or other object.
  bool ReadObject(Object& object, const nlohmann::json& fields);

  const std::string& error() const { return error_; }

  /// The deepest object tree a description may hold; deeper ones fail with an error.
  static constexpr int kMaxDepth = 128;

  Object* ResolveRef(std::string_view path, const TypeInfo& type, std::string& error) override;
  Object* ResolveAsset(std::string_view path, const TypeInfo& type, std::string& error) override;

 private:
  struct Pending {
    Object* target;
    nlohmann::json fields;
    std::string where;
  };
  std::unique_ptr<GameObject> Create(const nlohmann::json& description, const std::string& where,
                                     int depth);
  bool ReadPending();
  bool Fail(const std::string& where, const std::string& message);

  Resources* resources_;
  std::string source_;
  bool strict_;
  std::string error_;
  std::vector<Pending> pending_;
  std::vector<GameObject*> roots_;
  GameObject* current_ = nullptr;
};

}  // namespace engine
