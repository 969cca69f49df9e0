// The settings a text is laid out with, and their enums (stored as integers in content).
#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine::ui {

class Font;

/// Where the text sits in its rect: rows upper, middle, lower; columns left, center, right.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
/// Wrap breaks lines at the rect's width; Overflow lets them run on.
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
/// Truncate drops the lines that do not fit the rect's height; Overflow keeps them.
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct TextGenerationSettings {
  Font* font = nullptr;
  int32_t fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int32_t resizeTextMinSize = 10;
  int32_t resizeTextMaxSize = 40;
  /// The rect's size in local units.
  Vector2 generationExtents;
  /// The rect's pivot: the layout is placed in the rect around it.
  Vector2 pivot{0.5f, 0.5f};
  Color color{1, 1, 1, 1};
  /// Screen pixels per local unit (the canvas's scale factor): glyphs are rasterised at the
  /// size they show.
  float scaleFactor = 1.0f;
};

}  // namespace engine::ui
