// GraphicRaycaster: makes its canvas take pointer hits. It hits the raycast targets of its
// canvas (not those of nested canvases, which need their own raycaster) whose rect holds the
// point, that every raycast filter above agrees to, and that no canvas group above lets
// through (blocksRaycasts off). Hits come topmost first: later in drawing order on top.
#pragma once

#include <vector>

#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Canvas;

class GraphicRaycaster : public UIBehaviour {
  ENGINE_TYPE(GraphicRaycaster, UIBehaviour)

 public:
  /// Appends the hits at `screenPoint`, topmost first, with depth and sorting order set.
  void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) const;
  Canvas* canvas() const;

  template <class V>
  void Fields(V&) {}
};

}  // namespace engine::ui
