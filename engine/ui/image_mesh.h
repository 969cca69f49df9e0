// ImageMesh: the meshes an Image draws, as functions over a rectangle, so that each mode can be
// checked vertex by vertex. Every quad is added as bottom-left, top-left, top-right,
// bottom-right with triangles (0, 1, 2) and (2, 3, 0). UVs are normalised texture coordinates
// given as (xMin, yMin, xMax, yMax); borders are in the rect's local units (left, bottom,
// right, top).
//
// Radial fills sweep a ray around a centre: the middle of the rect (360 degrees), the middle
// of the origin edge (180) or the origin corner (90). Angles are measured in the rect's
// normalised square, so a 360-degree fill of 1/8 reaches a corner whatever the aspect. The
// filled part is a fan from the centre through the point where the sweep starts, every corner
// passed and the point where it ends.
#pragma once

#include <cstdint>

#include "engine/math/color32.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/ui/vertex_helper.h"

namespace engine::ui {

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t {
  Horizontal = 0,
  Vertical = 1,
  Radial90 = 2,
  Radial180 = 3,
  Radial360 = 4
};
/// Fill origins per method, stored as the integer `fillOrigin`.
enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

/// What the meshes need of a sprite.
struct SpriteGeometry {
  Vector4 outerUV{0, 0, 1, 1};  ///< The sprite's rect in the texture.
  Vector4 innerUV{0, 0, 1, 1};  ///< Inside the border.
  Vector4 border;               ///< In local units.
  Vector2 size;                 ///< The whole sprite in local units.
};

class ImageMesh {
 public:
  /// Tiled images give up tiling above this many quads and draw sliced instead.
  static constexpr int kMaxTiles = 16384;

  static void AddQuad(VertexHelper& vh, const Vector2& posMin, const Vector2& posMax,
                      const Vector2& uvMin, const Vector2& uvMax, const Color32& color);
  static void Simple(VertexHelper& vh, const Rect& rect, const Vector4& uv, const Color32& color);
  /// Nine slices; borders wider than the rect shrink in proportion. Without `fillCenter` the
  /// middle slice is left out. Slices of no size are left out.
  static void Sliced(VertexHelper& vh, const Rect& rect, const SpriteGeometry& sprite,
                     bool fillCenter, const Color32& color);
  /// Borders as sliced; the middle repeats at the sprite's own size, the last tile of a row or
  /// column cut (with its UVs) where the rect ends.
  static void Tiled(VertexHelper& vh, const Rect& rect, const SpriteGeometry& sprite,
                    bool fillCenter, const Color32& color);
  /// Nothing for an amount of 0 or less; the whole rect for 1 or more.
  static void Filled(VertexHelper& vh, const Rect& rect, const Vector4& uv, FillMethod method,
                     int32_t origin, bool clockwise, float amount, const Color32& color);
  /// The largest rect of the sprite's aspect inside `rect`, placed by `pivot` along the axis
  /// that shrinks.
  static Rect PreserveAspect(const Rect& rect, const Vector2& pivot, const Vector2& spriteSize);
};

}  // namespace engine::ui
