/*
 * Unpacks the mesh into a flat triangle stream, has the four shadows applied to it and writes it
 * back.
 */
#include "engine/ui/outline.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(engine::ui::Outline, "Engine.UI.Outline")

namespace engine::ui {

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const size_t count = stream.size();
  const Color32 color(effectColor());
  const Vector2 d = effectDistance();
  ApplyShadow(stream, color, 0, count, d.x, d.y);
  ApplyShadow(stream, color, 0, count, d.x, -d.y);
  ApplyShadow(stream, color, 0, count, -d.x, d.y);
  ApplyShadow(stream, color, 0, count, -d.x, -d.y);
  // Later triangles draw over earlier ones, so the graphic's own first `count` vertices move to
  // the end.
  std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count), stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace engine::ui
