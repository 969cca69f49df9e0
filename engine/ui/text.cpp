/*
 * Turns a string and its style settings into textured quads, one for each glyph that has pixels in
 * the font's atlas. Setters mark the vertices, and usually the layout, as dirty; OnPopulateMesh
 * then lays the text out with generator_ and asks the font for atlas glyphs. Preferred sizes take
 * the same settings but go through a second generator. While enabled, the component listens to its
 * font's atlas, because a rebuilt atlas makes the stored texture coordinates stale.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::Text, "Engine.UI.Text")

namespace engine::ui {

// For settings that can change the preferred size as well as the picture.
void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string value) {
  if (text_ == value) return;
  text_ = std::move(value);
  Changed();
}

Font* Text::font() const {
  if (Font* f = font_.Get()) return f;
  return Font::GetDefault();
}

void Text::SetFont(Font* value) {
  if (font_.Get() == value) return;
  font_ = value;
  // Must follow the assignment, because Listen compares the font it is subscribed to with font().
  Listen();
  Changed();
}

void Text::SetFontSize(int32_t value) {
  // Raised to 1 before the comparison, so setting 0 when the size is already 1 does nothing.
  value = std::max(1, value);
  if (fontSize_ == value) return;
  fontSize_ = value;
  Changed();
}

void Text::SetFontStyle(FontStyle value) {
  if (fontStyle_ == value) return;
  fontStyle_ = value;
  Changed();
}

void Text::SetLineSpacing(float value) {
  if (lineSpacing_ == value) return;
  lineSpacing_ = value;
  Changed();
}

void Text::SetSupportRichText(bool value) {
  if (richText_ == value) return;
  richText_ = value;
  Changed();
}

void Text::SetAlignment(TextAnchor value) {
  if (alignment_ == value) return;
  alignment_ = value;
  // Alignment moves lines inside the rect without changing the preferred size, so the layout stays
  // valid.
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
  if (horizontalOverflow_ == value) return;
  horizontalOverflow_ = value;
  Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
  if (verticalOverflow_ == value) return;
  verticalOverflow_ = value;
  Changed();
}

void Text::SetResizeTextForBestFit(bool value) {
  if (bestFit_ == value) return;
  bestFit_ = value;
  Changed();
}

void Text::SetResizeTextMinSize(int32_t value) {
  if (minSize_ == value) return;
  minSize_ = value;
  Changed();
}

void Text::SetResizeTextMaxSize(int32_t value) {
  if (maxSize_ == value) return;
  maxSize_ = value;
  Changed();
}

float Text::pixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

Texture* Text::mainTexture() const {
  Font* f = font();
  return f ? f->atlas() : nullptr;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
  TextGenerationSettings s;
  s.font = font();
  s.fontSize = fontSize_;
  s.fontStyle = fontStyle_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.textAnchor = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.resizeTextForBestFit = bestFit_;
  s.resizeTextMinSize = minSize_;
  s.resizeTextMaxSize = maxSize_;
  s.generationExtents = extents;
  // The generator places its output relative to this pivot, and OnPopulateMesh uses the same value
  // to shift it back into the rect.
  if (const RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
  s.color = color();
  s.scaleFactor = pixelsPerUnit();
  return s;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Font* f = font();
  if (!f) return;
  const Rect r = GetPixelAdjustedRect();
  const TextGenerationSettings settings = GetGenerationSettings(r.size());
  generator_.Populate(text_, settings);
  // The pivot sits at the origin of the layout; the rect may lie elsewhere around it.
  const Vector2 shift{r.x + settings.pivot.x * r.width, r.y + settings.pivot.y * r.height};
  // Keeps the divisions by scale below finite when the canvas scale is zero.
  const float scale = std::max(1e-4f, settings.scaleFactor);
  const float atlasSize = static_cast<float>(Font::kAtlasSize);
  // Rasterising may clear a full atlas; glyphs placed before that would point at nothing, so
  // the mesh is built again (once) against the new atlas.
  for (int attempt = 0; attempt < 2; ++attempt) {
    vh.Clear();
    // Taken before any glyph is requested, so that a change during the loop shows up in the check
    // after it.
    const uint64_t generation = f->atlasGeneration();
    for (const TextGenerator::Glyph& g : generator_.glyphs()) {
      // The atlas size is in whole screen pixels: size 14 at scale 1.5 asks for 21. The factor k
      // below, 14 / 21, brings the bitmap back to local units, and it also enlarges glyphs whose
      // pixel size was capped.
      const int px =
          std::clamp(static_cast<int>(std::lround(g.size * scale)), 1, Font::kMaxPixelSize);
      const Font::AtlasGlyph a = f->RequestGlyph(g.index, g.bold, px);
      // A glyph without pixels needs no quad; its advance is already part of the next glyph's x.
      if (a.width == 0 || a.height == 0) continue;
      const float k = g.size / static_cast<float>(px);  // local units per atlas pixel
      // Pens on whole screen pixels keep glyphs sharp.
      const float penX = std::round((g.x + shift.x) * scale) / scale;
      const float penY = std::round((g.baseline + shift.y) * scale) / scale;
      const float x0 = penX + static_cast<float>(a.left) * k;
      const float y1 = penY + static_cast<float>(a.top) * k;
      const float x1 = x0 + static_cast<float>(a.width) * k;
      const float y0 = y1 - static_cast<float>(a.height) * k;
      const float slant = g.italic ? kItalicSlant : 0.0f;
      const float u0 = static_cast<float>(a.x) / atlasSize;
      const float v0 = static_cast<float>(a.y) / atlasSize;
      const float u1 = static_cast<float>(a.x + a.width) / atlasSize;
      const float v1 = static_cast<float>(a.y + a.height) / atlasSize;
      // Italics shear around the baseline: a corner 10 units above it moves right by 2, and one
      // below it moves left, so the glyph stays put where it meets the line.
      vh.AddUIVertexQuad({UIVertex{{x0 + (y0 - penY) * slant, y0, 0}, g.color, {u0, v0, 0, 0}},
                          UIVertex{{x0 + (y1 - penY) * slant, y1, 0}, g.color, {u0, v1, 0, 0}},
                          UIVertex{{x1 + (y1 - penY) * slant, y1, 0}, g.color, {u1, v1, 0, 0}},
                          UIVertex{{x1 + (y0 - penY) * slant, y0, 0}, g.color, {u1, v0, 0, 0}}});
    }
    if (f->atlasGeneration() == generation) break;
  }
}

float Text::preferredWidth() const {
  const Rect r = GetPixelAdjustedRect();
  return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings(r.size()));
}

// The height depends on the current rect width when wrapping is on, so the width has to be settled
// before this result means anything.
float Text::preferredHeight() const {
  const Rect r = GetPixelAdjustedRect();
  return layoutGenerator_.GetPreferredHeight(text_, GetGenerationSettings(r.size()));
}

// Moves the atlas subscription to the current font. The old listener is removed first, so at most
// one is held, and an inactive text ends up without one when its font changes.
void Text::Listen() {
  if (listened_.Get() == font() && listened_) return;
  if (Font* old = listened_.Get()) old->textureRebuilt().RemoveListener(atlasListener_);
  listened_ = {};
  if (!IsActive()) return;
  if (Font* f = font()) {
    listened_ = f;
    // The callback captures this, and OnDisable takes it off again. Only vertices are marked,
    // since a new atlas moves texture coordinates but not the layout.
    atlasListener_ = f->textureRebuilt().AddListener(*this, [this] { SetVerticesDirty(); });
  }
}

void Text::OnEnable() {
  MaskableGraphic::OnEnable();
  Listen();
}

void Text::OnDisable() {
  if (Font* old = listened_.Get()) old->textureRebuilt().RemoveListener(atlasListener_);
  listened_ = {};
  MaskableGraphic::OnDisable();
}

}  // namespace engine::ui
