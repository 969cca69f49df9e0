// ExtensionsObject: object naming helpers. SetNamePostfix renames clones by a number, so that
// pooled or grown copies read Particle(0), Particle(1) instead of repeating one name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsObject {
 public:
  /// On a component, renames its game object (a component is named after its object).
  /// Drops a trailing bracket ("Name(Clone)" -> "Name") unless its "(" is the first character,
  /// then appends "(postfix)" for a non-empty postfix.
  static void SetNamePostfix(engine::Object& self, std::string_view postfix);
  /// The postfix as invariant decimal text.
  static void SetNamePostfix(engine::Object& self, int32_t postfix);

  /// The rule on a bare name, for callers that name things before they exist.
  static std::string WithNamePostfix(std::string_view name, std::string_view postfix);
};

}  // namespace Tolvenex::Helpers::Extensions
