// Sprite: a rectangle of a texture shown as a 2D picture (UI images, icons). Described in the
// resources by a small JSON file ({"type": "Engine.Sprite", "texture": {"asset": ...}, ...}).
// `rect` is in texture pixels from the bottom-left; a rect of zero size means the whole
// texture. `pivot` is normalised within the rect (0.5, 0.5 is the centre); `border` is the
// nine-slice border in pixels (x left, y bottom, z right, w top).
#pragma once

#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector4.h"

namespace engine {

class Sprite : public DataAsset {
  ENGINE_TYPE(Sprite, DataAsset)

 public:
  Sprite() = default;
  /// A sprite of `rect` of the texture (a zero rect: all of it).
  static std::unique_ptr<Sprite> Create(Texture2D* texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, const Vector4& border = {});

  Texture2D* texture() const { return texture_.Get(); }
  /// In texture pixels; the whole texture when the stored rect has no size.
  Rect rect() const;
  /// Normalised within the rect.
  Vector2 pivot() const { return pivot_; }
  /// In pixels from the rect's bottom-left corner.
  Vector2 pivotPixels() const;
  Vector4 border() const { return border_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// The rect in world units around the pivot (z extent 0).
  Bounds bounds() const;
  /// The rect as texture coordinates 0..1 (x, y minimum; width, height).
  Rect uvRect() const;

  template <class V>
  void Fields(V& v) {
    v("texture", texture_);
    v("rect", rect_);
    v("pivot", pivot_);
    v("border", border_);
    v("pixelsPerUnit", pixelsPerUnit_);
  }

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 border_;
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
