/*
 * Doubles a graphic's triangle stream, putting shifted, recoloured copies before the original
 * vertices. The setters call RefreshGraphic only when the stored value really changes, and
 * ModifyMesh reads those values to build the copies. An inactive effect leaves the mesh as it was.
 */
#include "engine/ui/shadow.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(engine::ui::Shadow, "Engine.UI.Shadow")

namespace engine::ui {

namespace {
constexpr float kMaxDistance = 600.0f;
}

void Shadow::SetEffectColor(const Color& value) {
  if (effectColor_ == value) return;
  effectColor_ = value;
  RefreshGraphic();
}

void Shadow::SetEffectDistance(const Vector2& value) {
  // Clamped before the comparison, so asking for 700 while 600 is stored causes no refresh.
  const Vector2 clamped{std::clamp(value.x, -kMaxDistance, kMaxDistance),
                        std::clamp(value.y, -kMaxDistance, kMaxDistance)};
  if (effectDistance_ == clamped) return;
  effectDistance_ = clamped;
  RefreshGraphic();
}

void Shadow::SetUseGraphicAlpha(bool value) {
  if (useGraphicAlpha_ == value) return;
  useGraphicAlpha_ = value;
  RefreshGraphic();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, const Color32& color, size_t start,
                         size_t end, float x, float y) const {
  stream.reserve(stream.size() + (end - start));
  for (size_t i = start; i < end; ++i) {
    UIVertex v = stream[i];
    v.position.x += x;
    v.position.y += y;
    Color32 c = color;
    // Alphas multiply on a 0..255 scale: 128 over a vertex alpha of 128 gives 64, so a fading
    // graphic fades its shadow too.
    if (useGraphicAlpha_) c.a = static_cast<uint8_t>(c.a * stream[i].color.a / 255);
    v.color = c;
    stream.push_back(v);
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const size_t count = stream.size();
  ApplyShadow(stream, Color32(effectColor_), 0, count, effectDistance_.x, effectDistance_.y);
  // The copy goes first so that the graphic draws over its shadow.
  std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(count), stream.end());
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

}  // namespace engine::ui
