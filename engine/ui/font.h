// Font: a TrueType font for texts, shaped with HarfBuzz and rasterised with FreeType. Loaded
// from .ttf files of the resources ("Fonts/DejaVuSans" is Fonts/DejaVuSans.ttf); a file named
// "<name>-Bold.ttf" beside it is the bold face (without one, bold text uses the regular face).
//
// Shaping works in units of the font size (a size of 1), so laying a text out at another size
// only scales. Glyphs are rasterised on first use per face and pixel size into one glyph atlas
// per font (white, coverage in alpha); when it is full it is cleared and textureRebuilt is
// raised, after which every text of the font must ask for its glyphs again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/texture2d.h"

namespace engine::ui {

class Font : public DataAsset {
  ENGINE_TYPE(Font, DataAsset)

 public:
  /// The atlas is this many pixels square.
  static constexpr int kAtlasSize = 1024;
  /// Glyphs are rasterised at most this many pixels high; larger text scales them up.
  static constexpr int kMaxPixelSize = 256;

  Font();
  ~Font() override;

  /// Null with `error` set when the bytes are no font. `bold` may be empty.
  static std::unique_ptr<Font> FromBytes(std::vector<uint8_t> regular, std::vector<uint8_t> bold,
                                         std::string& error);
  /// Reads the file and the bold face beside it.
  static std::unique_ptr<Font> LoadFromFile(const std::filesystem::path& file, std::string& error);
  /// "Fonts/DejaVuSans" of the running engine's resources (null without one).
  static Font* GetDefault();

  bool hasBold() const;
  /// Above the baseline, per unit of font size.
  float ascent() const;
  /// Below the baseline, per unit of font size (positive).
  float descent() const;
  /// From one baseline to the next, per unit of font size.
  float lineHeight() const;

  struct ShapedGlyph {
    uint32_t index = 0;    ///< Glyph index in its face.
    float advance = 0.0f;  ///< Per unit of font size.
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    uint32_t cluster = 0;  ///< Byte offset of its characters in the shaped text.
  };
  /// Shapes UTF-8 text left to right (appends to `out`).
  void Shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) const;

  /// A rasterised glyph: its pixels in the atlas and its bitmap's placement from the pen.
  struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< In atlas pixels (y from the bottom).
    int left = 0, top = 0;                    ///< Bitmap offset from the pen, in pixels.
  };
  /// Rasterises the glyph at `pixelSize` (clamped to 1..kMaxPixelSize) when it is not in the
  /// atlas yet. May clear the atlas (see atlasGeneration).
  const AtlasGlyph& RequestGlyph(uint32_t index, bool bold, int pixelSize);
  Texture2D* atlas() const;
  /// Moves on every time the atlas is cleared.
  uint64_t atlasGeneration() const;
  TypedEvent<>& textureRebuilt();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
