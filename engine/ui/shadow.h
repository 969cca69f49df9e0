// Shadow: a mesh effect that draws a copy of the graphic's triangles behind it, moved by
// `effectDistance` and coloured `effectColor` (times the vertex's own alpha with
// `useGraphicAlpha`).
#pragma once

#include <vector>

#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/base_mesh_effect.h"

namespace engine::ui {

class Shadow : public BaseMeshEffect {
  ENGINE_TYPE(Shadow, BaseMeshEffect)

 public:
  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& value);
  const Vector2& effectDistance() const { return effectDistance_; }
  /// Each component is kept within -600..600.
  void SetEffectDistance(const Vector2& value);
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(VertexHelper& vh) override;

  template <class V>
  void Fields(V& v) {
    v("effectColor", effectColor_);
    v("effectDistance", effectDistance_);
    v("useGraphicAlpha", useGraphicAlpha_);
  }

 protected:
  /// Appends a copy of `stream[start, end)` moved by (x, y) in `color`.
  void ApplyShadow(std::vector<UIVertex>& stream, const Color32& color, size_t start, size_t end,
                   float x, float y) const;

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

}  // namespace engine::ui
