// ContentContext: what reading content needs beyond the text: resolving {"ref": path} to an
// object of the scene or template being built and {"asset": path} to a resource.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/json_reader.h"

namespace engine {

class Object;
struct TypeInfo;

class ContentContext : public JsonReader::Context {
 public:
  /// The object at `path` relative to the object being read ("Child/Sub", "..", "/Root/X"):
  /// the game object itself when `type` is not a component type, else its first component of
  /// `type`. Null with `error` set when there is none.
  virtual Object* ResolveRef(std::string_view path, const TypeInfo& type, std::string& error) = 0;
  virtual Object* ResolveAsset(std::string_view path, const TypeInfo& type, std::string& error) = 0;
};

}  // namespace engine
