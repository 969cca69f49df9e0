/*
 * Turns the image's settings into vertices and layout sizes. Setters mark the vertices dirty, and
 * the layout too where the preferred size depends on the value. OnPopulateMesh takes the active
 * sprite's measurements from Geometry(), which converts pixels to local units and texture
 * coordinates, and passes them to the ImageMesh function for the current type. The layout getters
 * and SetNativeSize start from the same pixelsPerUnit() ratio.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/graphics/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::Image, "Engine.UI.Image")

namespace engine::ui {

void Image::SetSprite(Sprite* value) {
  if (sprite_.Get() == value) return;
  sprite_ = value;
  SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* value) {
  if (overrideSprite_.Get() == value) return;
  overrideSprite_ = value;
  SetAllDirty();
}

void Image::SetType(Type value) {
  if (type_ == value) return;
  type_ = value;
  SetVerticesDirty();
  // Sliced and tiled images prefer the size of their borders, the other types the whole sprite, so
  // a new type can change the preferred size.
  SetLayoutDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (preserveAspect_ == value) return;
  preserveAspect_ = value;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool value) {
  if (fillCenter_ == value) return;
  fillCenter_ = value;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
  if (fillMethod_ == value) return;
  fillMethod_ = value;
  // The same number names another edge or corner under another method (1 is Right for Horizontal
  // but Top for Vertical), so the old origin is not carried over. Set the origin after the method,
  // not before.
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  if (fillAmount_ == clamped) return;
  fillAmount_ = clamped;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
  if (fillClockwise_ == value) return;
  fillClockwise_ = value;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int32_t value) {
  if (fillOrigin_ == value) return;
  fillOrigin_ = value;
  SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float value) {
  // The floor keeps the scale that Geometry() and the preferred sizes divide by above zero.
  pixelsPerUnitMultiplier_ = std::max(0.01f, value);
  SetVerticesDirty();
  SetLayoutDirty();
}

// A sprite at 200 on a canvas with a reference of 100 gives 2, so 64 sprite pixels cover 32 local
// units. The result is above zero in every case, which lets callers divide by it unchecked.
float Image::pixelsPerUnit() const {
  const float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  if (spritePpu <= 0.0f || reference <= 0.0f) return 1.0f;
  return spritePpu / reference;
}

bool Image::hasBorder() const {
  if (!activeSprite()) return false;
  const Vector4 b = activeSprite()->border();
  return b.x > 0.0f || b.y > 0.0f || b.z > 0.0f || b.w > 0.0f;
}

Texture* Image::mainTexture() const {
  return activeSprite() ? activeSprite()->texture() : nullptr;
}

SpriteGeometry Image::Geometry() const {
  SpriteGeometry g;
  const Sprite* s = activeSprite();
  if (!s) return g;
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  const Rect px = s->rect();
  const Vector4 border = s->border();
  g.size = {px.width / ppu, px.height / ppu};
  g.border = {border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu};
  const Texture2D* tex = s->texture();
  // Without a usable texture the size and borders still hold, and the UVs keep their 0..1 defaults
  // instead of being divided by zero.
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return g;
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  g.outerUV = {px.xMin() / tw, px.yMin() / th, px.xMax() / tw, px.yMax() / th};
  // UVs come from raw pixels, untouched by the units scale: a sprite starting at pixel 10 with a
  // left border of 8 in a 128-wide texture has its inner left edge at 18 / 128.
  g.innerUV = {(px.xMin() + border.x) / tw, (px.yMin() + border.y) / th,
               (px.xMax() - border.z) / tw, (px.yMax() - border.w) / th};
  return g;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  const SpriteGeometry g = Geometry();
  const Color32 c(color());
  // Sliced and tiled images adapt to whatever shape the rect has, so the aspect setting is ignored
  // for them.
  const bool keepAspect =
      preserveAspect_ && activeSprite() && (type_ == Type::Simple || type_ == Type::Filled);
  if (keepAspect && rectTransform())
    r = ImageMesh::PreserveAspect(r, rectTransform()->pivot(), g.size);
  switch (type_) {
    case Type::Simple:
      ImageMesh::Simple(vh, r, g.outerUV, c);
      break;
    case Type::Sliced:
      if (hasBorder())
        ImageMesh::Sliced(vh, r, g, fillCenter_, c);
      else
        ImageMesh::Simple(vh, r, g.outerUV, c);
      break;
    case Type::Tiled:
      if (activeSprite())
        ImageMesh::Tiled(vh, r, g, fillCenter_, c);
      else
        ImageMesh::Simple(vh, r, g.outerUV, c);
      break;
    case Type::Filled:
      ImageMesh::Filled(vh, r, g.outerUV, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, c);
      break;
  }
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!activeSprite() || !rt) return;
  const float ppu = pixelsPerUnit();
  const Rect px = activeSprite()->rect();
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, px.width / ppu);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, px.height / ppu);
  SetAllDirty();
}

float Image::preferredWidth() const {
  if (!activeSprite()) return 0.0f;
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  // The multiplier scales the borders here just as Geometry() does when they are drawn; the
  // whole-sprite size below leaves it out, as SetNativeSize does.
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (activeSprite()->border().x + activeSprite()->border().z) / ppu;
  return activeSprite()->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  if (!activeSprite()) return 0.0f;
  const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
  if (type_ == Type::Sliced || type_ == Type::Tiled)
    return (activeSprite()->border().y + activeSprite()->border().w) / ppu;
  return activeSprite()->rect().height / pixelsPerUnit();
}

}  // namespace engine::ui
