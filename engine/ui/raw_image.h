// RawImage: a graphic that shows a texture as it is (no sprite, no slicing), through `uvRect`
// in normalised texture coordinates, so a part of the texture, or a repeat of it, fills the
// rect. Without a texture it draws its colour.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

class RawImage : public MaskableGraphic {
  ENGINE_TYPE(RawImage, MaskableGraphic)

 public:
  Texture* texture() const { return texture_.Get(); }
  void SetTexture(Texture* value);
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& value);
  /// Resizes the rect to the texture's pixels times the uv rect's size (anchors kept).
  void SetNativeSize();

  Texture* mainTexture() const override { return texture(); }

  template <class V>
  void Fields(V& v) {
    MaskableGraphic::Fields(v);
    v("texture", texture_);
    v("uvRect", uvRect_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
