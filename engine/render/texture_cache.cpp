/*
 * Turns engine textures into OpenGL ones on demand and hands out their GL names. Get screens a
 * texture, uploads it if it is new or its version has changed, and otherwise returns the cached
 * name; null or unusable textures get the magenta pixel instead. Entries are keyed by object id,
 * so EvictFreed has to run to release those whose object is gone. Construction, uploads and
 * destruction all issue GL calls and need the context current.
 */
#include "engine/render/texture_cache.h"

#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/object_id.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"

namespace engine {
namespace {

GLint MinFilter(FilterMode mode) {
  switch (mode) {
    case FilterMode::Point:
      return GL_NEAREST;
    case FilterMode::Bilinear:
      return GL_LINEAR;
    case FilterMode::Trilinear:
      return GL_LINEAR_MIPMAP_LINEAR;
  }
  // Reached only by a value outside the enum, which the switch lets through.
  return GL_LINEAR;
}

GLint Wrap(TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Repeat:
      return GL_REPEAT;
    case TextureWrapMode::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
      return GL_MIRRORED_REPEAT;
  }
  return GL_REPEAT;
}

// The filters must be set: GL's default minifying filter expects mipmaps, and with level 0 alone
// the texture would be incomplete.
GLuint MakePixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const uint8_t pixel[4] = {r, g, b, a};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return name;
}

}  // namespace

struct TextureCache::Impl {
  struct Entry {
    GLuint name = 0;
    // Image version at the last upload; meaningful only once name is nonzero.
    uint64_t version = 0;
  };
  std::unordered_map<ObjectId, Entry> uploaded;
  // Ids already reported as unusable, so a texture drawn every frame logs one error.
  std::unordered_set<ObjectId> logged;
  std::array<GLuint, static_cast<size_t>(Builtin::Count)> builtins{};
  GLint maxSize = 0;
  int32_t uploads = 0;

  ~Impl() {
    for (auto& [id, entry] : uploaded)
      glDeleteTextures(1, &entry.name);
    // Deleting name 0 is a no-op in GL, so unfilled slots do no harm.
    glDeleteTextures(static_cast<GLsizei>(builtins.size()), builtins.data());
  }

  // Why `texture` cannot be sampled, or null when it can.
  const char* Unusable(const Texture& texture) const {
    const auto* image = dynamic_cast<const Texture2D*>(&texture);
    if (!image) return "is not a 2D texture";
    if (image->width() <= 0 || image->height() <= 0) return "has no pixels";
    if (image->width() > maxSize || image->height() > maxSize) return "is too large to draw";
    return nullptr;
  }

  // Creates the GL texture on first use and refills the same name afterwards, so names handed out
  // earlier stay valid across a version change. It leaves the image bound on whichever unit is
  // active.
  void Upload(const Texture2D& image, Entry& entry) {
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are bottom first, which is where GL puts t = 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels().data());
    const GLint min = MinFilter(image.filterMode());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // Magnification has no mipmap modes, so Trilinear falls back to GL_LINEAR here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    image.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(image.wrapMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(image.wrapMode()));
    // Must follow glTexImage2D, which replaces level 0 only; the smaller levels would otherwise
    // keep the old image.
    if (min == GL_LINEAR_MIPMAP_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);
    entry.version = image.version();
    ++uploads;
    CheckGl("uploading a texture");
  }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &impl_->maxSize);
  auto& b = impl_->builtins;
  b[static_cast<size_t>(Builtin::White)] = MakePixel(255, 255, 255, 255);
  b[static_cast<size_t>(Builtin::Black)] = MakePixel(0, 0, 0, 255);
  b[static_cast<size_t>(Builtin::Gray)] = MakePixel(128, 128, 128, 255);
  // Decoded as c / 255 * 2 - 1, this is about (0, 0, 1), a normal that leaves the surface flat.
  b[static_cast<size_t>(Builtin::Bump)] = MakePixel(128, 128, 255, 255);
  b[static_cast<size_t>(Builtin::Magenta)] = MakePixel(255, 0, 255, 255);
  CheckGl("creating the built-in textures");
}

TextureCache::~TextureCache() = default;

bool TextureCache::Drawable(const Texture* texture) const {
  return texture && !impl_->Unusable(*texture);
}

// May rebind the active unit through Upload, so fetch names before binding them for a draw.
unsigned TextureCache::Get(const Texture* texture) {
  Impl& impl = *impl_;
  if (!texture) return Get(Builtin::Magenta);
  if (const char* why = impl.Unusable(*texture)) {
    if (impl.logged.insert(texture->id()).second)
      Log::Error("The texture \"" + texture->name() + "\" " + why + "; it shows in magenta.");
    return Get(Builtin::Magenta);
  }
  // The cast is valid because Unusable has already rejected whatever is not a Texture2D.
  const auto& image = static_cast<const Texture2D&>(*texture);
  Impl::Entry& entry = impl.uploaded[texture->id()];
  // A new entry has version 0, which an image might share, so the name is tested too.
  if (!entry.name || entry.version != image.version()) impl.Upload(image, entry);
  return entry.name;
}

unsigned TextureCache::Get(Builtin which) const {
  return impl_->builtins[static_cast<size_t>(which)];
}

// Matching is case-sensitive: "White" gives magenta, while an empty name gives white.
unsigned TextureCache::Default(std::string_view name) const {
  if (name == "white" || name.empty()) return Get(Builtin::White);
  if (name == "black") return Get(Builtin::Black);
  if (name == "gray" || name == "grey") return Get(Builtin::Gray);
  if (name == "bump") return Get(Builtin::Bump);
  return Get(Builtin::Magenta);
}

void TextureCache::Bind(unsigned glTexture, int unit) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, glTexture);
}

void TextureCache::EvictFreed() {
  for (auto it = impl_->uploaded.begin(); it != impl_->uploaded.end();) {
    if (!ObjectTable::Find(it->first)) {
      glDeleteTextures(1, &it->second.name);
      // erase returns the next element, so only the other branch advances.
      it = impl_->uploaded.erase(it);
    } else {
      ++it;
    }
  }
}

// Resets the count as it reads it, so each upload is reported once; built-ins are not counted.
int32_t TextureCache::TakeUploadCount() {
  return std::exchange(impl_->uploads, 0);
}

}  // namespace engine
