// TextElement: the text a UI element shows, until the engine's UI layer brings its own text
// component; localised components write to it and tests read it back.
#pragma once

#include <string>

#include "engine/core/type_registration.h"

namespace Tolvenex {

class TextElement : public engine::Behaviour {
  ENGINE_TYPE(TextElement, engine::Behaviour)
 public:
  std::string text;

  template <class V>
  void Fields(V& v) {
    v("text", text);
  }
};

}  // namespace Tolvenex
