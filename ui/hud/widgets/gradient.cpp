#include "ui/hud/widgets/gradient.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/ui/vertex_helper.h"

ENGINE_REGISTER_TYPE(Common::UI::Gradient, "Common.UI.Gradient")

namespace Common::UI {

void Gradient::ModifyMesh(engine::ui::VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<engine::ui::UIVertex> stream;
  vh.GetUIVertexStream(stream);
  UpdateBounds(stream);
  if (!ModifyVerts(stream)) return;
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

void Gradient::UpdateBounds(const std::vector<engine::ui::UIVertex>& vertices) {
  if (vertices.empty()) {
    min = max = engine::Vector2(0.0f, 0.0f);
    normalizer = engine::Vector2(1.0f, 1.0f);
    return;
  }
  min = max = engine::Vector2(vertices[0].position.x, vertices[0].position.y);
  for (const engine::ui::UIVertex& v : vertices) {
    min = engine::Vector2(std::min(min.x, v.position.x), std::min(min.y, v.position.y));
    max = engine::Vector2(std::max(max.x, v.position.x), std::max(max.y, v.position.y));
  }
  normalizer =
      engine::Vector2(1.0f / std::max(1.0f, max.x - min.x), 1.0f / std::max(1.0f, max.y - min.y));
}

bool Gradient::ModifyVerts(std::vector<engine::ui::UIVertex>& vertices) {
  if (style < Style::Horizontal || style > Style::XYRadius2RGB) {
    engine::Log::Error("Style = " + std::to_string(static_cast<int32_t>(style)));
    return false;
  }
  for (engine::ui::UIVertex& v : vertices) {
    const engine::Vector2 n((v.position.x - min.x) * normalizer.x,
                            (v.position.y - min.y) * normalizer.y);
    // 0 at the box's centre, about 1.414 at its corners.
    const float radial = (n * 2.0f - engine::Vector2(1.0f, 1.0f)).magnitude();
    engine::Color color;
    switch (style) {
      case Style::Horizontal:
        color = gradient.Evaluate(n.x);
        break;
      case Style::Vertical:
        color = gradient.Evaluate(n.y);
        break;
      case Style::Diagonal:
        color = gradient.Evaluate((n.x + n.y) * 0.5f);
        break;
      case Style::Codiagonal:
        color = gradient.Evaluate((n.x + 1.0f - n.y) * 0.5f);
        break;
      case Style::Radial:
        color = gradient.Evaluate(radial);
        break;
      case Style::XYRadius2RGB:
        color = engine::Color(n.x, n.y, radial, 1.0f);
        break;
    }
    color.a = v.color.a / 255.0f;
    v.color = engine::Color32(color);
  }
  return true;
}

}  // namespace Common::UI
