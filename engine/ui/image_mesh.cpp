/*
 * Builds the quads and triangle fans for each image type. Simple is one quad, Sliced a
 * three-by-three grid, and Tiled a grid made from the runs that TileAxis cuts along each axis.
 * Filled cuts one quad for the straight methods and otherwise picks a centre, start angle and
 * sweep for RadialFan. Fills are worked out in a 0..1 square and mapped to positions and UVs
 * together by At, so the texture is cut and not squeezed. Nothing is kept between calls; vertices
 * are appended to the helper passed in.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

constexpr float kEpsilon = 1e-5f;

// Pulls values within rounding distance of an edge exactly onto it, so that fan points meet the
// rect's border without a hairline gap.
float Snap01(float v) {
  if (std::abs(v) < kEpsilon) return 0.0f;
  if (std::abs(v - 1.0f) < kEpsilon) return 1.0f;
  return v;
}

// Each axis has its own factor, so a point of the unit square maps to the matching point of the
// box from `a` to `b`.
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

/// A normalised point of the rect as a vertex.
UIVertex At(const Rect& rect, const Vector4& uv, const Vector2& n, const Color32& color) {
  const Vector2 p = Lerp2(rect.min(), rect.max(), n);
  const Vector2 t = Lerp2({uv.x, uv.y}, {uv.z, uv.w}, n);
  return {{p.x, p.y, 0.0f}, color, {t.x, t.y, 0.0f, 0.0f}};
}

/// Borders fitted to the rect: a pair wider than its axis shrinks in proportion.
Vector4 FitBorder(const Vector4& border, const Rect& rect) {
  Vector4 b = border;
  const float sx = b.x + b.z, sy = b.y + b.w;
  // Borders of 30 and 10 on a width of 20 are scaled by 20 / 40 to 15 and 5. The axes are fitted
  // separately, and a negative width counts as 0, which makes both borders 0.
  if (sx > rect.width && sx > 0.0f) {
    const float s = std::max(0.0f, rect.width) / sx;
    b.x *= s;
    b.z *= s;
  }
  if (sy > rect.height && sy > 0.0f) {
    const float s = std::max(0.0f, rect.height) / sy;
    b.y *= s;
    b.w *= s;
  }
  return b;
}

/// One run of an axis: positions and texture coordinates, and whether it is the middle.
struct Segment {
  float p0, p1, t0, t1;
  bool middle;
};

/// The segments of one axis for a tiled image: border, tiles, border.
void TileAxis(float start, float end, float borderLo, float borderHi, float outerLo, float innerLo,
              float innerHi, float outerHi, float tile, std::vector<Segment>& out) {
  out.clear();
  if (borderLo > 0.0f) out.push_back({start, start + borderLo, outerLo, innerLo, false});
  const float lo = start + borderLo, hi = end - borderHi;
  if (hi > lo) {
    // A sprite whose borders leave no middle has nothing to repeat; one stretched run also avoids
    // a loop that would not advance.
    if (tile <= 0.0f) {
      out.push_back({lo, hi, innerLo, innerHi, true});
    } else {
      // With `lo` 0, `hi` 25 and a tile of 10 the runs are 0-10, 10-20 and 20-25, the last using
      // half of the inner UV range. The small margin stops rounding in `p` from adding a sliver
      // after the last full tile.
      for (float p = lo; p < hi - kEpsilon * tile; p += tile) {
        const float q = std::min(p + tile, hi);
        out.push_back({p, q, innerLo, innerLo + (innerHi - innerLo) * ((q - p) / tile), true});
      }
    }
  }
  if (borderHi > 0.0f) out.push_back({end - borderHi, end, innerHi, outerHi, false});
}

/// Where the ray from `c` along `d` leaves the unit square.
Vector2 Exit(const Vector2& c, const Vector2& d) {
  // Takes the nearest edge the ray is heading for. `c` must lie in or on the square, and `d` must
  // not be zero on both axes or `t` stays infinite. From (0.5, 0) along (1, 0) `t` is 0.5 and the
  // exit is (1, 0).
  float t = std::numeric_limits<float>::infinity();
  if (d.x > 0.0f) t = std::min(t, (1.0f - c.x) / d.x);
  if (d.x < 0.0f) t = std::min(t, -c.x / d.x);
  if (d.y > 0.0f) t = std::min(t, (1.0f - c.y) / d.y);
  if (d.y < 0.0f) t = std::min(t, -c.y / d.y);
  return {Snap01(c.x + d.x * t), Snap01(c.y + d.y * t)};
}

Vector2 Direction(float angle) {
  Vector2 d{std::cos(angle), std::sin(angle)};
  // Rounding leaves cos(pi / 2) slightly off zero. For a centre on an edge, a tiny component
  // pointing outwards would make Exit stop at once, at the centre itself, so it is cleared here.
  if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
  if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
  return d;
}

/// The fan of a radial fill in the normalised square.
void RadialFan(VertexHelper& vh, const Rect& rect, const Vector4& uv, const Vector2& centre,
               float startAngle, float sign, float sweep, const Color32& color) {
  constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  std::vector<std::pair<float, Vector2>> corners;
  for (const Vector2& q : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    const Vector2 v{q.x - centre.x, q.y - centre.y};
    // In a 90-degree fill the centre is itself a corner and has no angle from itself.
    if (std::abs(v.x) < kEpsilon && std::abs(v.y) < kEpsilon) continue;
    // The corner's angle from the start, counted in the direction of the sweep and wrapped to 0..2
    // pi, so that one comparison serves both directions.
    float phi = (std::atan2(v.y, v.x) - startAngle) * sign;
    phi = std::fmod(phi, kTwoPi);
    if (phi < 0.0f) phi += kTwoPi;
    // Corners on the start or end ray are left out because Exit already yields those points;
    // adding them again would make empty triangles.
    if (phi > kEpsilon && phi < sweep - kEpsilon) corners.emplace_back(phi, q);
  }
  // The fan joins neighbouring vertices, so corners must follow in the order the sweep passes
  // them. Half of a clockwise 360-degree fill from the bottom passes (0, 0) at pi / 4 and (0, 1)
  // at 3 pi / 4: five vertices, three triangles.
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The helper may already hold vertices, so triangle indices count from here.
  const int first = vh.currentVertCount();
  vh.AddVert(At(rect, uv, centre, color));
  vh.AddVert(At(rect, uv, Exit(centre, Direction(startAngle)), color));
  for (const auto& [phi, q] : corners)
    vh.AddVert(At(rect, uv, q, color));
  vh.AddVert(At(rect, uv, Exit(centre, Direction(startAngle + sign * sweep)), color));
  const int last = vh.currentVertCount() - 1;
  for (int i = first + 1; i < last; ++i)
    vh.AddTriangle(first, i, i + 1);
}

}  // namespace

void ImageMesh::AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax,
                        const Vector2& uvMin, const Vector2& uvMax, const Color32& color) {
  vh.AddUIVertexQuad({UIVertex{{posMin.x, posMin.y, 0}, color, {uvMin.x, uvMin.y, 0, 0}},
                      UIVertex{{posMin.x, posMax.y, 0}, color, {uvMin.x, uvMax.y, 0, 0}},
                      UIVertex{{posMax.x, posMax.y, 0}, color, {uvMax.x, uvMax.y, 0, 0}},
                      UIVertex{{posMax.x, posMin.y, 0}, color, {uvMax.x, uvMin.y, 0, 0}}});
}

void ImageMesh::Simple(VertexHelper& vh, const Rect& rect, const Vector4& uv,
                       const Color32& color) {
  AddQuad(vh, rect.min(), rect.max(), {uv.x, uv.y}, {uv.z, uv.w}, color);
}

void ImageMesh::Sliced(VertexHelper& vh, const Rect& rect, const SpriteGeometry& sprite,
                       bool fillCenter, const Color32& color) {
  const Vector4 b = FitBorder(sprite.border, rect);
  // Cut lines and their UVs share an index: a rect from 0 to 100 with borders 20 and 10 is cut at
  // 0, 20, 90 and 100. Shrunken borders still show their whole part of the texture, since the UVs
  // are not fitted.
  const std::array<float, 4> xs{rect.xMin(), rect.xMin() + b.x, rect.xMax() - b.z, rect.xMax()};
  const std::array<float, 4> ys{rect.yMin(), rect.yMin() + b.y, rect.yMax() - b.w, rect.yMax()};
  const Vector4& o = sprite.outerUV;
  const Vector4& in = sprite.innerUV;
  const std::array<float, 4> us{o.x, in.x, in.z, o.z};
  const std::array<float, 4> vs{o.y, in.y, in.w, o.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (!fillCenter && i == 1 && j == 1) continue;
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      AddQuad(vh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
              color);
    }
}

void ImageMesh::Tiled(VertexHelper& vh, const Rect& rect, const SpriteGeometry& sprite,
                      bool fillCenter, const Color32& color) {
  const Vector4 b = FitBorder(sprite.border, rect);
  // Uses the sprite's unfitted borders, so a tile keeps its size even when the rect is too small
  // for the borders.
  const float tileW = sprite.size.x - sprite.border.x - sprite.border.z;
  const float tileH = sprite.size.y - sprite.border.y - sprite.border.w;
  // Counts in doubles, so a tiny tile cannot overflow an integer product. A 1000 by 1000 middle
  // with 4-unit tiles needs 250 x 250 = 62500 and is drawn sliced. A tile of no size counts as 1,
  // matching TileAxis.
  const auto count = [](float length, float tile) {
    return tile <= 0.0f ? 1.0 : std::ceil(std::max(0.0f, length) / tile);
  };
  if (count(rect.width - b.x - b.z, tileW) * count(rect.height - b.y - b.w, tileH) > kMaxTiles) {
    Sliced(vh, rect, sprite, fillCenter, color);
    return;
  }
  const Vector4& o = sprite.outerUV;
  const Vector4& in = sprite.innerUV;
  std::vector<Segment> xs, ys;
  TileAxis(rect.xMin(), rect.xMax(), b.x, b.z, o.x, in.x, in.z, o.z, tileW, xs);
  TileAxis(rect.yMin(), rect.yMax(), b.y, b.w, o.y, in.y, in.w, o.w, tileH, ys);
  // Edge strips repeat along their length because they pair a border run with every middle run;
  // corners appear once.
  for (const Segment& y : ys)
    for (const Segment& x : xs) {
      if (!fillCenter && x.middle && y.middle) continue;
      AddQuad(vh, {x.p0, y.p0}, {x.p1, y.p1}, {x.t0, y.t0}, {x.t1, y.t1}, color);
    }
}

void ImageMesh::Filled(VertexHelper& vh, const Rect& rect, const Vector4& uv, FillMethod method,
                       int32_t origin, bool clockwise, float amount, const Color32& color) {
  // Written as a negation so that NaN also draws nothing.
  if (!(amount > 0.0f)) return;
  if (amount >= 1.0f) {
    Simple(vh, rect, uv, color);
    return;
  }
  constexpr float kPi = std::numbers::pi_v<float>;
  // Angles grow counterclockwise with y pointing up, so a clockwise sweep is negative.
  const float sign = clockwise ? -1.0f : 1.0f;
  switch (method) {
    case FillMethod::Horizontal: {
      const bool fromRight = origin == static_cast<int32_t>(OriginHorizontal::Right);
      // An amount of 0.25 covers 0.75..1 from the right and 0..0.25 from the left. An origin other
      // than Right counts as left.
      const Vector2 n0{fromRight ? 1.0f - amount : 0.0f, 0.0f};
      const Vector2 n1{fromRight ? 1.0f : amount, 1.0f};
      const UIVertex a = At(rect, uv, n0, color), c = At(rect, uv, n1, color);
      AddQuad(vh, {a.position.x, a.position.y}, {c.position.x, c.position.y}, {a.uv0.x, a.uv0.y},
              {c.uv0.x, c.uv0.y}, color);
      return;
    }
    case FillMethod::Vertical: {
      const bool fromTop = origin == static_cast<int32_t>(OriginVertical::Top);
      const Vector2 n0{0.0f, fromTop ? 1.0f - amount : 0.0f};
      const Vector2 n1{1.0f, fromTop ? 1.0f : amount};
      const UIVertex a = At(rect, uv, n0, color), c = At(rect, uv, n1, color);
      AddQuad(vh, {a.position.x, a.position.y}, {c.position.x, c.position.y}, {a.uv0.x, a.uv0.y},
              {c.uv0.x, c.uv0.y}, color);
      return;
    }
    case FillMethod::Radial90: {
      static constexpr std::array<Vector2, 4> kCorner{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1},
                                                      Vector2{1, 0}};
      // Masking keeps the index within the four entries for any stored origin: 5 becomes 1 and -1
      // becomes 3.
      const Vector2 c = kCorner[static_cast<size_t>(origin & 3)];
      // The ray to the middle of the square halves the corner's quarter turn, so the sweep starts
      // an eighth of a turn before it. Clockwise from the bottom left it starts at pi / 2,
      // straight up, and at an amount of 0.5 it reaches the opposite corner.
      const float bisector = std::atan2(0.5f - c.y, 0.5f - c.x);
      RadialFan(vh, rect, uv, c, bisector - sign * kPi / 4.0f, sign, amount * kPi / 2.0f, color);
      return;
    }
    case FillMethod::Radial180: {
      // Centre and inward normal of the origin edge: bottom, left, top, right.
      static constexpr std::array<Vector2, 4> kCentre{Vector2{0.5f, 0}, Vector2{0, 0.5f},
                                                      Vector2{0.5f, 1}, Vector2{1, 0.5f}};
      static constexpr std::array<Vector2, 4> kNormal{Vector2{0, 1}, Vector2{1, 0}, Vector2{0, -1},
                                                      Vector2{-1, 0}};
      const size_t i = static_cast<size_t>(origin & 3);
      const Vector2 n = kNormal[i];
      // The start lies along the edge, so that a quarter turn in the sweep's sense points in.
      const Vector2 start = clockwise ? Vector2{-n.y, n.x} : Vector2{n.y, -n.x};
      RadialFan(vh, rect, uv, kCentre[i], std::atan2(start.y, start.x), sign, amount * kPi, color);
      return;
    }
    case FillMethod::Radial360: {
      // Origin 0 starts straight down and each step adds a quarter turn counterclockwise, giving
      // bottom, right, top, left.
      const float start = -kPi / 2.0f + static_cast<float>(origin & 3) * kPi / 2.0f;
      RadialFan(vh, rect, uv, {0.5f, 0.5f}, start, sign, amount * 2.0f * kPi, color);
      return;
    }
  }
}

Rect ImageMesh::PreserveAspect(const Rect& rect, const Vector2& pivot, const Vector2& spriteSize) {
  // Without a positive size on both sides there is no ratio to keep, and the divisions below would
  // fail.
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
    return rect;
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float rectRatio = rect.width / rect.height;
  Rect r = rect;
  if (spriteRatio > rectRatio) {
    r.height = rect.width / spriteRatio;
    r.y = rect.y + (rect.height - r.height) * pivot.y;
  } else {
    // A square sprite in a 200 by 100 rect becomes 100 wide; the 100 left over is shared out by
    // the pivot, so 0.5 moves it 50 to the right.
    r.width = rect.height * spriteRatio;
    r.x = rect.x + (rect.width - r.width) * pivot.x;
  }
  return r;
}

}  // namespace engine::ui
