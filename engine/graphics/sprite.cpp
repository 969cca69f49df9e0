/*
 * Builds sprites and derives their geometry from the stored rectangle, pivot and scale. The pixel
 * pivot, world bounds and texture coordinates all start from rect(), so the whole-texture fallback
 * reaches each of them. Nothing is cached, so results follow the texture's current size.
 */
#include "engine/graphics/sprite.h"

ENGINE_REGISTER_TYPE(engine::Sprite, "Engine.Sprite")

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
  auto sprite = std::make_unique<Sprite>();
  sprite->texture_ = texture;
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  sprite->border_ = border;
  return sprite;
}

Rect Sprite::rect() const {
  // Both sides must be positive; a rect with only one positive side also falls back to the whole
  // texture.
  if (rect_.width > 0.0f && rect_.height > 0.0f) return rect_;
  const Texture2D* t = texture();
  if (!t) return rect_;
  return {0.0f, 0.0f, static_cast<float>(t->width()), static_cast<float>(t->height())};
}

Vector2 Sprite::pivotPixels() const {
  const Rect r = rect();
  return {pivot_.x * r.width, pivot_.y * r.height};
}

Bounds Sprite::bounds() const {
  const Rect r = rect();
  const float ppu = pixelsPerUnit_ > 0.0f ? pixelsPerUnit_ : 1.0f;
  // A 200 x 100 rect at 100 pixels per unit is 2 x 1 units; pivot (0, 0) then puts the centre at
  // (1, 0.5).
  const Vector3 size(r.width / ppu, r.height / ppu, 0.0f);
  // The pivot sits at the origin, so the centre is offset from it by (0.5 - pivot) x size.
  const Vector3 center((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f);
  return {center, size};
}

Rect Sprite::uvRect() const {
  const Rect r = rect();
  const Texture2D* t = texture();
  // Without a texture size to divide by, the full 0..1 range is returned.
  if (!t || t->width() <= 0 || t->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float w = static_cast<float>(t->width());
  const float h = static_cast<float>(t->height());
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

}  // namespace engine
