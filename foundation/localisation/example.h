// Example: the sample component that switches the game between Russian and English, for a
// button in content to call.
#pragma once

#include "engine/core/type_registration.h"

namespace Tolvenex {

class Example : public engine::Behaviour {
  ENGINE_TYPE(Example, engine::Behaviour)
 public:
  static void Describe(engine::TypeBuilder<Example>& t) {
    t.Method("ToggleLanguage", &Example::ToggleLanguage);
  }

  /// English when the language is Russian, else Russian.
  void ToggleLanguage();
};

}  // namespace Tolvenex
