// ExtensionsTemplate: checks on object templates made before cloning them, so that a clone
// that would lack the component its caller needs is never built (and never left in a scene).
#pragma once

#include <string>

#include "engine/core/template.h"
#include "engine/core/type_info.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsTemplate {
 public:
  /// Whether the template's root object lists a component of `type` (or derived from it).
  static bool RootHas(const engine::Template& source, const engine::TypeInfo& type);
  /// How a template is named in log lines: its resource path, else its source.
  static const std::string& Label(const engine::Template& source);
};

}  // namespace Tolvenex::Helpers::Extensions
