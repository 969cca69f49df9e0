#include "ui/hud/widgets/rounded_rect.h"

#include <array>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertex_helper.h"

ENGINE_REGISTER_TYPE(Common::UI::RoundedRect, "Common.UI.RoundedRect")

namespace Common::UI {

void RoundedRect::SetRadius(float commonRadius) {
  radius.assign(1, commonRadius);
  SetVerticesDirty();
}

void RoundedRect::SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom) {
  radius = {rightTop, leftTop, leftBottom, rightBottom};
  SetVerticesDirty();
}

void RoundedRect::UpdatePixelsPerUnit() {
  const engine::ui::Canvas* c = canvas();
  const float scale = c ? c->scaleFactor() : 1.0f;
  unitsPerPixel = scale > 0.0f ? 1.0f / scale : 1.0f;
}

int RoundedRect::RadiusToSegmentsCount(float r) const {
  return static_cast<int>(std::floor(std::sqrt(r / unitsPerPixel) * 0.618034f)) + 1;
}

void RoundedRect::AddVertex(engine::ui::VertexHelper& vh, engine::Vector2 position,
                            bool transparent) const {
  engine::Color32 c(color());
  if (transparent) c.a = 0;
  vh.AddVert(engine::Vector3(position.x, position.y, 0.0f), c, engine::Vector4());
}

void RoundedRect::AddRadius(engine::ui::VertexHelper& vh, int corner, engine::Vector2 centre,
                            float r, int segments, int k, bool fourRadii) {
  const auto at = [&](float angle, float distance) {
    return centre + engine::Vector2(std::sin(angle), std::cos(angle)) * distance;
  };
  // With corners of their own the fan's hub leans toward its corner, so that neighbouring
  // bands of different radii meet without a crease.
  const float toCorner = (0.5f - static_cast<float>(corner)) * halfPi;
  AddVertex(vh, fourRadii ? at(toCorner, r * 0.5f) : centre, false);
  const float inner = smoothEdge ? r - unitsPerPixel : r;
  for (int i = 0; i <= segments; ++i) {
    const float angle = (static_cast<float>(i) / segments - corner) * halfPi;
    AddVertex(vh, at(angle, i == 0 || i == segments ? r : inner), false);
    if (i < segments) vh.AddTriangle(k, k + i + 1, k + i + 2);
  }
  if (!smoothEdge) return;
  const int o = vh.currentVertCount();
  const float outer = r / std::cos(std::numbers::pi_v<float> / (4.0f * segments));
  for (int i = 0; i < segments; ++i) {
    const float angle = ((i + 0.5f) / segments - corner) * halfPi;
    AddVertex(vh, at(angle, outer), true);
  }
  for (int i = 0; i < segments; ++i) {
    vh.AddTriangle(k + i + 2, k + i + 1, o + i);
    if (i > 0) vh.AddTriangle(k + i + 1, o + i - 1, o + i);
  }
}

void RoundedRect::OnPopulateMesh(engine::ui::VertexHelper& vh) {
  UpdatePixelsPerUnit();
  vh.Clear();
  const engine::Vector2 size = rectTransform()->rect().size();
  const engine::Vector2 lb = engine::Vector2::Scale(rectTransform()->pivot() * -1.0f, size);
  const engine::Vector2 rt = lb + size;
  std::array<engine::Vector2, 4> corners;
  corners[RT] = rt;
  corners[LT] = engine::Vector2(lb.x, rt.y);
  corners[LB] = lb;
  corners[RB] = engine::Vector2(rt.x, lb.y);

  const bool four = !IsSameRadius();
  std::array<float, 4> r{};
  for (int i = 0; i < 4; ++i) {
    // A list of another length reads its missing corners as sharp.
    const float value =
        four ? (static_cast<size_t>(i) < radius.size() ? radius[i] : 0.0f) : radius[0];
    r[i] = std::isfinite(value) ? value : 0.0f;
  }
  const auto fit = [&r](int a, int b, float side) {
    if (side < r[a] + r[b]) {
      const float k = side / (r[a] + r[b]);
      r[a] *= k;
      r[b] *= k;
    }
  };
  fit(LT, RT, size.x);
  fit(LB, RB, size.x);
  fit(LB, LT, size.y);
  fit(RB, RT, size.y);

  std::array<engine::Vector2, 4> centres;
  centres[RT] = corners[RT] - engine::Vector2(r[RT], r[RT]);
  centres[LT] = corners[LT] + engine::Vector2(r[LT], -r[LT]);
  centres[LB] = corners[LB] + engine::Vector2(r[LB], r[LB]);
  centres[RB] = corners[RB] + engine::Vector2(-r[RB], r[RB]);

  std::array<int, 4> k{}, a{}, z{};
  for (int corner : {RT, LT, LB, RB}) {
    const int next = vh.currentVertCount();
    k[corner] = next;
    if (r[corner] > radiusMin) {
      const int segments = RadiusToSegmentsCount(r[corner]);
      a[corner] = next + 1;
      z[corner] = next + segments + 1;
      AddRadius(vh, corner, centres[corner], r[corner], segments, next, four);
    } else {
      a[corner] = z[corner] = next;
      AddVertex(vh, corners[corner], false);
    }
  }
  vh.AddTriangle(k[LB], k[LT], k[RT]);
  vh.AddTriangle(k[RT], k[RB], k[LB]);
  vh.AddTriangle(k[RT], k[LT], a[RT]);
  vh.AddTriangle(a[RT], z[LT], k[LT]);
  vh.AddTriangle(k[LT], k[LB], a[LT]);
  vh.AddTriangle(a[LT], z[LB], k[LB]);
  vh.AddTriangle(k[LB], k[RB], a[LB]);
  vh.AddTriangle(a[LB], z[RB], k[RB]);
  vh.AddTriangle(k[RB], k[RT], a[RB]);
  vh.AddTriangle(a[RB], z[RT], k[RT]);
}

}  // namespace Common::UI
