#include "tools/icon-generator/generator.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/image/png_file.h"
#include "tools/icon-generator/icons.h"

namespace icon_generator {

namespace {

// Colour pictures: 128-pixel cells, a 128 x 128 picture at 200 pixels per unit shows 64 units
// wide, the size the placeholders had. Chrome: 96-pixel cells at 150, also 64 units.
struct Sheet {
  Source source;
  const char* texture;  ///< Resource path of the atlas.
  const char* sprites;  ///< Folder of the descriptors under Sprites/.
  int cell;
  int margin;
  int columns;
  int pixelsPerUnit;
};
constexpr Sheet kSheets[] = {
    {Source::Emoji, "Textures/UI/Icons", "UI/Icons", 128, 4, 8, 200},
    {Source::Chrome, "Textures/UI/Chrome", "UI/Chrome", 96, 6, 10, 150},
};

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;

std::string Hex(uint32_t codepoint) {
  std::ostringstream s;
  s << "U+" << std::hex << std::uppercase << codepoint;
  return s.str();
}

bool ReadText(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Premultiplied RGBA in floats, for resampling without dark fringes.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<float> rgba;  ///< Premultiplied, 0..1.
};

// The glyph's bitmap as premultiplied colour: BGRA bitmaps are premultiplied already, grey
// coverage becomes white.
bool GlyphPixels(const FT_Bitmap& bitmap, Pixels& out, std::string& error) {
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0.0f);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < out.width; ++x) {
      float* p = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        p[0] = row[x * 4 + 2] / 255.0f;
        p[1] = row[x * 4 + 1] / 255.0f;
        p[2] = row[x * 4 + 0] / 255.0f;
        p[3] = row[x * 4 + 3] / 255.0f;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const float a = row[x] / 255.0f;
        p[0] = p[1] = p[2] = p[3] = a;
      } else {
        error = "unexpected glyph bitmap mode " + std::to_string(bitmap.pixel_mode);
        return false;
      }
    }
  }
  return true;
}

// Area-weighted resampling of `src` to `w` x `h`.
Pixels Resample(const Pixels& src, int w, int h) {
  Pixels out;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0.0f);
  const double sx = static_cast<double>(src.width) / w;
  const double sy = static_cast<double>(src.height) / h;
  for (int y = 0; y < h; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      for (int j = static_cast<int>(y0); j < std::min(src.height, static_cast<int>(std::ceil(y1)));
           ++j) {
        const double wy = std::min(y1, j + 1.0) - std::max(y0, static_cast<double>(j));
        for (int i = static_cast<int>(x0); i < std::min(src.width, static_cast<int>(std::ceil(x1)));
             ++i) {
          const double wx = std::min(x1, i + 1.0) - std::max(x0, static_cast<double>(i));
          const double k = wx * wy;
          const float* p = &src.rgba[(static_cast<size_t>(j) * src.width + i) * 4];
          for (int c = 0; c < 4; ++c)
            sum[c] += p[c] * k;
          area += k;
        }
      }
      float* q = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c)
        q[c] = area > 0 ? static_cast<float>(sum[c] / area) : 0.0f;
    }
  }
  return out;
}

uint8_t Byte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Places `pixels` centred in the cell at (left, top) of the atlas, as straight alpha.
void Place(const Pixels& pixels, engine::Image& atlas, int left, int top, int cell) {
  const int ox = left + (cell - pixels.width) / 2;
  const int oy = top + (cell - pixels.height) / 2;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const float* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
      engine::Rgba8& d = atlas.At(ox + x, oy + y);
      const double a = p[3];
      d = a > 0 ? engine::Rgba8{Byte(p[0] / a), Byte(p[1] / a), Byte(p[2] / a), Byte(a)}
                : engine::Rgba8{};
    }
  }
}

bool Rasterise(FT_Face face, const Icon& icon, const Sheet& sheet, Pixels& out,
               std::string& error) {
  const FT_UInt glyph = FT_Get_Char_Index(face, icon.codepoint);
  if (glyph == 0) {
    error = "no glyph for " + icon.name + " (" + Hex(icon.codepoint) + ")";
    return false;
  }
  const FT_Int32 flags = sheet.source == Source::Emoji ? FT_LOAD_COLOR : FT_LOAD_RENDER;
  if (FT_Load_Glyph(face, glyph, flags) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    error = "cannot render " + icon.name + " (" + Hex(icon.codepoint) + ")";
    return false;
  }
  Pixels glyphPixels;
  if (!GlyphPixels(face->glyph->bitmap, glyphPixels, error)) return false;
  if (glyphPixels.width == 0 || glyphPixels.height == 0) {
    error = "empty glyph for " + icon.name;
    return false;
  }
  const int room = sheet.cell - 2 * sheet.margin;
  const double scale = std::min(1.0, std::min(static_cast<double>(room) / glyphPixels.width,
                                              static_cast<double>(room) / glyphPixels.height));
  const int w = std::max(1, static_cast<int>(std::lround(glyphPixels.width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(glyphPixels.height * scale)));
  out =
      w == glyphPixels.width && h == glyphPixels.height ? glyphPixels : Resample(glyphPixels, w, h);
  return true;
}

bool OpenFace(FT_Library library, const std::filesystem::path& path, const Sheet& sheet,
              FacePtr& face, std::string& error) {
  FT_Face raw = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &raw) != 0) {
    error = "cannot open " + path.string() + " (install its Debian package: make deps)";
    return false;
  }
  face.reset(raw);
  if (sheet.source == Source::Emoji) {
    // A bitmap font: take its largest strike and scale down.
    if (!FT_HAS_FIXED_SIZES(raw) || raw->num_fixed_sizes < 1) {
      error = path.string() + " has no bitmap strikes";
      return false;
    }
    int best = 0;
    for (int i = 1; i < raw->num_fixed_sizes; ++i)
      if (raw->available_sizes[i].height > raw->available_sizes[best].height) best = i;
    if (FT_Select_Size(raw, best) != 0) {
      error = "cannot select a strike of " + path.string();
      return false;
    }
  } else if (FT_Set_Pixel_Sizes(raw, 0, sheet.cell - 2 * sheet.margin) != 0) {
    error = "cannot size " + path.string();
    return false;
  }
  return true;
}

std::string Descriptor(const char* texture, int x, int y, int cell, int pixelsPerUnit) {
  std::ostringstream s;
  s << R"({"type": "Engine.Sprite", "texture": {"asset": ")" << texture << R"("}, "rect": {"x": )"
    << x << R"(, "y": )" << y << R"(, "width": )" << cell << R"(, "height": )" << cell
    << R"(}, "pixelsPerUnit": )" << pixelsPerUnit << "}\n";
  return s.str();
}

}  // namespace

bool Generate(const Fonts& fonts, Output& out, std::string& error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  const LibraryPtr library(rawLibrary);
  std::map<std::pair<Source, std::string>, std::string> descriptors;
  for (const Sheet& sheet : kSheets) {
    FacePtr face;
    if (!OpenFace(library.get(), sheet.source == Source::Emoji ? fonts.emoji : fonts.chrome, sheet,
                  face, error))
      return false;
    std::vector<const Icon*> icons;
    for (const Icon& icon : Icons())
      if (icon.source == sheet.source) icons.push_back(&icon);
    const int rows = (static_cast<int>(icons.size()) + sheet.columns - 1) / sheet.columns;
    engine::Image atlas(sheet.columns * sheet.cell, rows * sheet.cell);
    for (size_t i = 0; i < icons.size(); ++i) {
      Pixels pixels;
      if (!Rasterise(face.get(), *icons[i], sheet, pixels, error)) return false;
      const int column = static_cast<int>(i) % sheet.columns;
      const int row = static_cast<int>(i) / sheet.columns;
      Place(pixels, atlas, column * sheet.cell, row * sheet.cell, sheet.cell);
      // Sprite rects count rows from the bottom of the texture.
      const std::string descriptor =
          Descriptor(sheet.texture, column * sheet.cell, (rows - 1 - row) * sheet.cell, sheet.cell,
                     sheet.pixelsPerUnit);
      out.texts["resources/Sprites/" + std::string(sheet.sprites) + "/" + icons[i]->name +
                ".json"] = descriptor;
      descriptors[{sheet.source, icons[i]->name}] = descriptor;
    }
    out.images["resources/" + std::string(sheet.texture) + ".png"] = std::move(atlas);
  }
  for (const Alias& alias : Aliases()) {
    const auto found = descriptors.find({alias.source, alias.icon});
    if (found == descriptors.end()) {
      error = "alias " + alias.sprite + " names no icon " + alias.icon;
      return false;
    }
    out.texts["resources/Sprites/" + alias.sprite + ".json"] = found->second;
  }
  std::string emojiLicence, chromeLicence, apache;
  if (!ReadText(fonts.emojiCopyright, emojiLicence, error) ||
      !ReadText(fonts.chromeCopyright, chromeLicence, error) ||
      !ReadText(fonts.apache, apache, error))
    return false;
  out.texts["resources/Textures/UI/NotoColorEmoji-LICENSE.txt"] =
      "Textures/UI/Icons.png is drawn from Noto Color Emoji (Debian package "
      "fonts-noto-color-emoji).\n\n" +
      emojiLicence + "\n\nThe Apache License, Version 2.0, named above:\n\n" + apache;
  out.texts["resources/Textures/UI/MaterialIcons-LICENSE.txt"] =
      "Textures/UI/Chrome.png is drawn from Material Design Icons (Debian package "
      "fonts-material-design-icons-iconfont).\n\n" +
      chromeLicence + "\n\nThe Apache License, Version 2.0, named above:\n\n" + apache;
  return true;
}

bool Write(const Output& out, const std::filesystem::path& contentRoot, std::string& error) {
  std::error_code ec;
  for (const char* folder : kOwnedFolders)
    std::filesystem::remove_all(contentRoot / folder, ec);
  for (const auto& [path, image] : out.images) {
    std::filesystem::create_directories((contentRoot / path).parent_path(), ec);
    if (!engine::PngFile::Write(contentRoot / path, image, &error)) return false;
  }
  for (const auto& [path, text] : out.texts) {
    std::filesystem::create_directories((contentRoot / path).parent_path(), ec);
    std::ofstream file(contentRoot / path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file) {
      error = "cannot write " + (contentRoot / path).string();
      return false;
    }
  }
  return true;
}

}  // namespace icon_generator
