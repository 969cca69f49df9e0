/*
 * Replaces the bracketed postfix at the end of a name. Both SetNamePostfix overloads go through
 * WithNamePostfix, so renaming "Particle(0)" with 1 gives "Particle(1)", not "Particle(0)(1)".
 */
#include "foundation/extensions/extensions_object.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Tolvenex::Helpers::Extensions {

std::string ExtensionsObject::WithNamePostfix(std::string_view name, std::string_view postfix) {
  std::string result(name);
  if (result.ends_with(')')) {
    const size_t open = result.rfind('(');
    // The last "(" is the cut, so "A(1)(2)" loses only "(2)". Requiring open > 0 keeps a name such
    // as "(Clone)" from being cut down to nothing.
    if (open != std::string::npos && open > 0) result.resize(open);
  }
  if (!postfix.empty()) {
    result.push_back('(');
    result.append(postfix);
    result.push_back(')');
  }
  return result;
}

void ExtensionsObject::SetNamePostfix(engine::Object& self, std::string_view postfix) {
  engine::Component* component = self.As<engine::Component>();
  if (!component) {
    self.SetName(WithNamePostfix(self.name(), postfix));
    return;
  }
  // A component's name is its object's: rename the object and keep its components' copies equal.
  engine::GameObject& go = component->gameObject();
  go.SetName(WithNamePostfix(go.name(), postfix));
  for (const auto& c : go.components())
    c->SetName(go.name());
}

void ExtensionsObject::SetNamePostfix(engine::Object& self, int32_t postfix) {
  SetNamePostfix(self, std::to_string(postfix));
}

}  // namespace Tolvenex::Helpers::Extensions
