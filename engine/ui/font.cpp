#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/regular_file.h"
#include "engine/core/resource_file_loaders.h"
#include "engine/core/resources.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(engine::ui::Font, "Engine.UI.Font")

namespace engine::ui {

namespace {

bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  const RegularFileRead read = ReadRegularFile(file, kMaxContentFileBytes);
  if (!read.Ok()) return false;
  bytes.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

std::unique_ptr<DataAsset> LoadTtf(const std::filesystem::path& file, bool, std::string& error) {
  return Font::LoadFromFile(file, error);
}

// Its initializer runs during static initialization and registers the loader, so no code has to
// call it.
const bool kTtfRegistered = [] {
  RegisterResourceFileLoader(".ttf", &LoadTtf);
  return true;
}();

/// One face: the bytes FreeType and HarfBuzz read, and both libraries' handles on them.
struct Face {
  std::vector<uint8_t> bytes;
  FT_Face ft = nullptr;
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;
  float unitsPerEm = 1.0f;
  int pixelSize = 0;  // what FT_Set_Pixel_Sizes was last given

  Face() = default;
  // Not copyable: the handles are released in the destructor, and a copy would release them twice.
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  // Frees the font before the face and the blob it was built from. The byte vector is a member, so
  // it is destroyed only after this body and outlives all readers. Handles are null when Open
  // failed early.
  ~Face() {
    if (hbFont) hb_font_destroy(hbFont);
    if (hbFace) hb_face_destroy(hbFace);
    if (blob) hb_blob_destroy(blob);
    if (ft) FT_Done_Face(ft);
  }

  bool Open(FT_Library library, std::vector<uint8_t> data, std::string& error) {
    // FreeType and HarfBuzz read this buffer in place, without a copy, so it must not be changed
    // or resized while the handles exist.
    bytes = std::move(data);
    if (bytes.empty() ||
        FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &ft) !=
            0 ||
        !FT_IS_SCALABLE(ft)) {
      error = "not a scalable font";
      return false;
    }
    blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                          nullptr);
    hbFace = hb_face_create(blob, 0);
    hbFont = hb_font_create(hbFace);
    // At least 1, because metrics and advances are divided by it.
    const unsigned upem = std::max(1u, hb_face_get_upem(hbFace));
    unitsPerEm = static_cast<float>(upem);
    // With the scale equal to the units per em, HarfBuzz reports positions in plain font units.
    hb_font_set_scale(hbFont, static_cast<int>(upem), static_cast<int>(upem));
    return true;
  }
};

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  std::unique_ptr<Face> regular;
  std::unique_ptr<Face> bold;
  float ascent = 0.8f, descent = 0.2f, lineHeight = 1.0f;

  std::unique_ptr<Texture2D> atlas;
  uint64_t generation = 1;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs;
  TypedEvent<> rebuilt;
  std::vector<Color32> scratch;

  // The faces must go before the library: FT_Done_FreeType also frees the faces still open on it,
  // and ~Face would then free them a second time.
  ~Impl() {
    regular.reset();
    bold.reset();
    if (library) FT_Done_FreeType(library);
  }

  void ClearAtlas() {
    atlas->Reinitialize(kAtlasSize, kAtlasSize);
    // Texels are white with alpha 0. Glyphs differ only in alpha, so filtering at their edges
    // brings in no dark color.
    scratch.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, Color32{255, 255, 255, 0});
    atlas->SetPixels32(0, 0, kAtlasSize, kAtlasSize, scratch);
    atlas->Apply();
    glyphs.clear();
    // Forgets all glyphs and packing, but leaves the generation and the event to the caller.
    shelfX = shelfY = shelfHeight = 0;
  }

  /// A free place of w x h pixels (with a pixel of space around), or false when full.
  bool Place(int w, int h, int& x, int& y) {
    // The extra pixel to the right and above keeps filtering from picking up a neighbor. Glyphs of
    // 10 x 12 and 8 x 15 go to (0, 0) and (11, 0); the shelf is then 16 high, so the next one
    // starts at y = 16.
    const int pw = w + 1, ph = h + 1;
    if (pw > kAtlasSize || ph > kAtlasSize) return false;
    // No room left in the row, so a new shelf opens above the tallest glyph of this one. Space
    // left on older shelves is not used again.
    if (shelfX + pw > kAtlasSize) {
      shelfY += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    if (shelfY + ph > kAtlasSize) return false;
    x = shelfX;
    y = shelfY;
    shelfX += pw;
    shelfHeight = std::max(shelfHeight, ph);
    return true;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::vector<uint8_t> regular, std::vector<uint8_t> bold,
                                      std::string& error) {
  auto font = std::make_unique<Font>();
  Impl& impl = *font->impl_;
  if (FT_Init_FreeType(&impl.library) != 0) {
    error = "FreeType did not start";
    return nullptr;
  }
  impl.regular = std::make_unique<Face>();
  // A regular face that does not open fails the whole font, whereas a bad bold face only costs a
  // warning.
  if (!impl.regular->Open(impl.library, std::move(regular), error)) return nullptr;
  if (!bold.empty()) {
    impl.bold = std::make_unique<Face>();
    std::string boldError;
    if (!impl.bold->Open(impl.library, std::move(bold), boldError)) {
      Log::Warning("The bold face of a font is not a font (" + boldError +
                   "); bold text uses "
                   "the regular face");
      impl.bold.reset();
    }
  }
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(impl.regular->hbFont, &extents)) {
    const float upem = impl.regular->unitsPerEm;
    impl.ascent = static_cast<float>(extents.ascender) / upem;
    // HarfBuzz gives the descender as a negative number below the baseline; the sign is turned so
    // descent is positive. With 1000 units per em, ascender 800, descender -200 and gap 100, the
    // results are 0.8, 0.2 and a line height of 1.1.
    impl.descent = static_cast<float>(-extents.descender) / upem;
    impl.lineHeight =
        static_cast<float>(extents.ascender - extents.descender + extents.line_gap) / upem;
  }
  if (impl.lineHeight <= 0.0f) impl.lineHeight = 1.0f;
  impl.atlas = std::make_unique<Texture2D>();
  impl.atlas->SetName("Font Atlas");
  impl.atlas->SetWrapMode(TextureWrapMode::Clamp);
  impl.ClearAtlas();
  return font;
}

std::unique_ptr<Font> Font::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> regular, bold;
  if (!ReadFile(file, regular)) {
    error = "cannot read the file";
    return nullptr;
  }
  // The bold face is found by name beside the regular one: Sans.ttf looks for Sans-Bold.ttf. When
  // there is none, the bytes stay empty and bold text uses the regular face.
  const std::filesystem::path boldFile =
      file.parent_path() / (file.stem().string() + "-Bold" + file.extension().string());
  if (std::filesystem::exists(boldFile)) ReadFile(boldFile, bold);
  return FromBytes(std::move(regular), std::move(bold), error);
}

Font* Font::GetDefault() {
  Engine* e = Engine::Current();
  return e ? e->resources().Load<Font>("Fonts/DejaVuSans") : nullptr;
}

bool Font::hasBold() const {
  return impl_->bold != nullptr;
}

float Font::ascent() const {
  return impl_->ascent;
}

float Font::descent() const {
  return impl_->descent;
}

float Font::lineHeight() const {
  return impl_->lineHeight;
}

// Appends to out without clearing it. Advances and offsets are in ems: 512 units in a face of 2048
// become 0.25, which the caller multiplies by its font size.
void Font::Shape(std::string_view utf8, bool bold, std::vector<ShapedGlyph>& out) const {
  if (utf8.empty()) return;
  const Face& face = bold && impl_->bold ? *impl_->bold : *impl_->regular;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  // Set before the guess, which fills in only properties still unset, such as the script.
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.hbFont, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const float scale = 1.0f / face.unitsPerEm;
  // After shaping, codepoint holds a glyph index of the chosen face, not a character, so
  // RequestGlyph needs the same bold flag. The cluster is the byte offset in the UTF-8 text that
  // the glyph came from.
  for (unsigned i = 0; i < count; ++i)
    out.push_back({info[i].codepoint, static_cast<float>(pos[i].x_advance) * scale,
                   static_cast<float>(pos[i].x_offset) * scale,
                   static_cast<float>(pos[i].y_offset) * scale, info[i].cluster});
  hb_buffer_destroy(buffer);
}

// The returned reference points into the glyph map. It survives later insertions but not a wipe of
// the atlas, so copy the value if more glyphs will be requested.
const Font::AtlasGlyph& Font::RequestGlyph(uint32_t index, bool bold, int pixelSize) {
  Impl& impl = *impl_;
  const bool useBold = bold && impl.bold;
  const int px = std::clamp(pixelSize, 1, kMaxPixelSize);
  // Packs the glyph index into bits 0 to 31, bold into bit 32 and the size from bit 33 up. Bold
  // counts only when a bold face exists; otherwise both requests share one entry.
  const uint64_t key = uint64_t{index} | (uint64_t{useBold} << 32) | (uint64_t(px) << 33);
  if (auto it = impl.glyphs.find(key); it != impl.glyphs.end()) return it->second;

  Face& face = useBold ? *impl.bold : *impl.regular;
  AtlasGlyph glyph;
  // The size belongs to the face and stays set between calls, so it is changed only when it
  // differs.
  if (face.pixelSize != px) {
    FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(px));
    face.pixelSize = px;
  }
  if (FT_Load_Glyph(face.ft, index, FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_GlyphSlot slot = face.ft->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // A glyph without pixels, such as a space, takes no atlas room. It is still cached with zero
    // size, as is one that fails to load, so neither is tried again on each request.
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int x = 0, y = 0;
      if (!impl.Place(w, h, x, y)) {
        // Full: start again. Texts of this font ask for their glyphs again when told.
        impl.ClearAtlas();
        ++impl.generation;
        impl.rebuilt.Invoke();
        // If it still finds no place, an empty glyph is cached and the text shows a gap there.
        if (!impl.Place(w, h, x, y)) return impl.glyphs[key] = AtlasGlyph{};
      }
      impl.scratch.resize(static_cast<size_t>(w) * h);
      for (int row = 0; row < h; ++row) {
        // FreeType's rows run top down; the atlas's bottom up.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        // For a height of 3, source row 0 goes to row 2 and row 2 to row 0. The source advances by
        // pitch, which may be wider than the glyph.
        Color32* dst = impl.scratch.data() + static_cast<size_t>(h - 1 - row) * w;
        for (int col = 0; col < w; ++col)
          dst[col] = Color32{255, 255, 255, src[col]};
      }
      impl.atlas->SetPixels32(
          x, y, w, h, std::span<const Color32>(impl.scratch.data(), static_cast<size_t>(w) * h));
      impl.atlas->Apply();
      glyph.x = x;
      glyph.y = y;
      glyph.width = w;
      glyph.height = h;
    }
  }
  return impl.glyphs[key] = glyph;
}

Texture2D* Font::atlas() const {
  return impl_->atlas.get();
}

uint64_t Font::atlasGeneration() const {
  return impl_->generation;
}

TypedEvent<>& Font::textureRebuilt() {
  return impl_->rebuilt;
}

}  // namespace engine::ui
