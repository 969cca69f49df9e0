// Mask: clips the object's descendants to the shape of the graphic on its object (drawn into
// the stencil buffer, so any shape the graphic has clips, sliced and rounded ones included).
// The graphic itself shows only with `showMaskGraphic`. Pointer hits outside the object's
// rect do not reach the descendants. Masks nest: a descendant shows where every mask above
// it covers.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic;

class Mask : public UIBehaviour, public ICanvasRaycastFilter {
  ENGINE_TYPE(Mask, UIBehaviour)

 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }
  /// The graphic on the same object.
  Graphic* graphic() const;
  /// Enabled on an active object, with an active graphic to draw the shape.
  bool MaskEnabled() const;

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

  template <class V>
  void Fields(V& v) {
    v("showMaskGraphic", showMaskGraphic_);
  }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine::ui
