// TextureCache: the GL textures of the engine's textures, for every pass of the renderer (the 3D
// scene, the UI). A Texture2D is uploaded the first time a pass asks for it and again only when
// its version moved (Apply, a new image, new filtering or wrapping); what belongs to freed
// textures is dropped by EvictFreed. A texture that cannot be sampled (not a Texture2D, no
// pixels, larger than the context allows) gives the magenta texture, logged once per texture,
// so it shows instead of failing. Needs a current context for its whole life.
//
// Usage: `glBindTexture(GL_TEXTURE_2D, cache.Get(sprite->texture()))` or `cache.Bind(t, unit)`.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class Texture;

class TextureCache {
 public:
  /// One-pixel textures: what unset texture properties stand for, and the fallback.
  enum class Builtin { White, Black, Gray, Bump, Magenta, Count };

  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The GL texture name for `texture`, uploaded when needed; magenta for null or for a
  /// texture that cannot be sampled.
  unsigned Get(const Texture* texture);
  /// Whether Get gives the texture itself rather than magenta (null is not drawable).
  bool Drawable(const Texture* texture) const;
  unsigned Get(Builtin which) const;
  /// What a shader's default texture name stands for ("white", "black", "gray", "bump");
  /// magenta for any other name.
  unsigned Default(std::string_view name) const;
  /// Binds `glTexture` to texture unit `unit` (leaves that unit active).
  static void Bind(unsigned glTexture, int unit);

  /// Forgets the uploads of textures that were freed.
  void EvictFreed();
  /// Uploads since the last call (the renderer's per-frame stats).
  int32_t TakeUploadCount();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
