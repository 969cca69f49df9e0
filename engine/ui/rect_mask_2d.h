// RectMask2D: clips the object's descendants to its rect (less `padding`: left, bottom, right,
// top), as an axis-aligned rectangle of the canvas: the renderer cuts every fragment outside,
// without the stencil, so it costs no extra draws and keeps batches whole. Nested RectMask2Ds
// clip to the intersection. Pointer hits outside the rect do not reach the descendants.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/math/rect.h"
#include "engine/math/vector4.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
  ENGINE_TYPE(RectMask2D, UIBehaviour)

 public:
  const Vector4& padding() const { return padding_; }
  void SetPadding(const Vector4& value) { padding_ = value; }
  /// The clipping rectangle in world units (the axis-aligned bounds of the padded rect's
  /// corners).
  Rect canvasRect() const;

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

  template <class V>
  void Fields(V& v) {
    v("padding", padding_);
  }

 private:
  Vector4 padding_;
};

}  // namespace engine::ui
