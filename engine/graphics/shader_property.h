// ShaderProperty: one property a shader declares, with its kind and its default. A material
// that has not set the property reads the default.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace engine {

/// Stored as its integer in content.
enum class ShaderPropertyType : int32_t {
  Color = 0,
  Vector = 1,
  Float = 2,
  Range = 3,  ///< a float limited to `range` (x minimum, y maximum) in editors
  Texture = 4,
};

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Color defaultColor = Color::white;
  Vector4 defaultVector;
  float defaultFloat = 0.0f;
  Vector2 range{0.0f, 1.0f};
  /// The texture an unset texture property stands for: "white", "black", "gray" or "bump".
  std::string defaultTexture = "white";

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultColor", defaultColor);
    v("defaultVector", defaultVector);
    v("defaultFloat", defaultFloat);
    v("range", range);
    v("defaultTexture", defaultTexture);
  }
};

}  // namespace engine
