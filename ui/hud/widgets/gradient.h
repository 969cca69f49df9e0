// Gradient: a mesh effect that recolours its graphic's vertices from a colour gradient laid
// across the mesh's bounding box in one of six styles. Each vertex keeps its own alpha, so a
// faded or transparent vertex stays so. Runs whenever the graphic's mesh is built.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/type_registration.h"
#include "engine/math/gradient.h"
#include "engine/math/vector2.h"
#include "engine/ui/base_mesh_effect.h"

namespace Common::UI {

class Gradient : public engine::ui::BaseMeshEffect {
  ENGINE_TYPE(Gradient, engine::ui::BaseMeshEffect)

 public:
  enum class Style : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Diagonal = 2,
    Codiagonal = 3,
    Radial = 4,
    /// The box coordinates as red and green, the radial distance as blue: a diagnostic view.
    XYRadius2RGB = 5,
  };

  Style style = Style::Horizontal;
  engine::Gradient gradient;
  /// Bounding box of the last mesh's vertex positions.
  engine::Vector2 min;
  engine::Vector2 max;
  /// 1 / max(1, size of the box) per axis.
  engine::Vector2 normalizer{1.0f, 1.0f};

  template <class V>
  void Fields(V& v) {
    v("style", style);
    v("gradient", gradient);
  }

  void ModifyMesh(engine::ui::VertexHelper& vh) override;
  void UpdateBounds(const std::vector<engine::ui::UIVertex>& vertices);
  /// False (the mesh left as it was, the error logged) for a style outside the list.
  bool ModifyVerts(std::vector<engine::ui::UIVertex>& vertices);
};

}  // namespace Common::UI
