/*
 * Inspects a template's JSON description without building an object. A description with parts
 * absent or of an unexpected kind gives false instead of an exception.
 */
#include "foundation/extensions/extensions_template.h"

#include <nlohmann/json.hpp>

namespace Tolvenex::Helpers::Extensions {

bool ExtensionsTemplate::RootHas(const engine::Template& source, const engine::TypeInfo& type) {
  const nlohmann::json& root = source.description();
  if (!root.is_object()) return false;
  const auto components = root.find("components");
  if (components == root.end() || !components->is_array()) return false;
  for (const nlohmann::json& component : *components) {
    if (!component.is_object()) continue;
    const auto name = component.find("type");
    // The string check must come before get<std::string>, which throws on any other JSON kind.
    if (name == component.end() || !name->is_string()) continue;
    const engine::TypeInfo* listed = engine::TypeRegistry::Find(name->get<std::string>());
    // A type name the registry does not find is passed over, and the search goes on.
    if (listed && listed->IsA(type)) return true;
  }
  return false;
}

const std::string& ExtensionsTemplate::Label(const engine::Template& source) {
  return source.resourcePath().empty() ? source.source() : source.resourcePath();
}

}  // namespace Tolvenex::Helpers::Extensions
