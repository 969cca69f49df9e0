// UIVertex: one vertex of a UI graphic's mesh, in the graphic's local space (the units of its
// rect transform). Colours are bytes, as the drawing uses them; uv0 is the main texture's
// coordinate (x, y; z and w are free for effects).
#pragma once

#include "engine/math/color32.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine::ui {

struct UIVertex {
  Vector3 position;
  Color32 color{255, 255, 255, 255};
  Vector4 uv0;

  bool operator==(const UIVertex& other) const {
    return position == other.position && color == other.color && uv0 == other.uv0;
  }
};

}  // namespace engine::ui
