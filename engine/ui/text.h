// Text: a graphic that shows a string in a font (the default font without one), laid out by
// TextGenerator in its rect and drawn from the font's glyph atlas. Glyphs are rasterised at the
// size they show on screen (font size x the canvas's scale factor). Markup (see RichText) is
// read unless `supportRichText` is off. As a layout element it prefers the unwrapped text's
// width and the height of the text wrapped at its current width.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/font.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/text_settings.h"

namespace engine::ui {

class Text : public MaskableGraphic, public ILayoutElement {
  ENGINE_TYPE(Text, MaskableGraphic)

 public:
  /// Italic text leans by this much of its height.
  static constexpr float kItalicSlant = 0.2f;

  const std::string& text() const { return text_; }
  virtual void SetText(std::string value);
  /// The font set, or the default font.
  Font* font() const;
  void SetFont(Font* value);
  int32_t fontSize() const { return fontSize_; }
  /// At least 1 (0 and less show nothing useful).
  void SetFontSize(int32_t value);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle value);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float value);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor value);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode value);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode value);
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool value);
  int32_t resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int32_t value);
  int32_t resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int32_t value);

  /// Screen pixels per local unit: the canvas's scale factor.
  float pixelsPerUnit() const;
  /// The settings the text lays out with in a rect of `extents`.
  TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
  /// The layout of the last rebuild.
  const TextGenerator& cachedTextGenerator() const { return generator_; }

  Texture* mainTexture() const override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }
  int layoutPriority() const override { return 0; }

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    MaskableGraphic::Fields(v);
    v("font", font_);
    v("text", text_);
    v("fontSize", fontSize_);
    v("fontStyle", fontStyle_);
    v("lineSpacing", lineSpacing_);
    v("richText", richText_);
    v("alignment", alignment_);
    v("horizontalOverflow", horizontalOverflow_);
    v("verticalOverflow", verticalOverflow_);
    v("resizeTextForBestFit", bestFit_);
    v("resizeTextMinSize", minSize_);
    v("resizeTextMaxSize", maxSize_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Listen();
  void Changed();

  Ref<Font> font_;
  std::string text_;
  int32_t fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
  int32_t minSize_ = 10;
  int32_t maxSize_ = 40;

  TextGenerator generator_;
  mutable TextGenerator layoutGenerator_;  // for preferred sizes, apart from the drawn layout
  Ref<Font> listened_;
  ListenerToken atlasListener_;
};

}  // namespace engine::ui
