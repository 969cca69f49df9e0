/*
 * Draws one textured quad and marks what a change makes stale: the uv rect touches only the
 * vertices, the texture also the material. Setting an equal value does nothing, so no rebuild is
 * asked for.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/ui/image_mesh.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::RawImage, "Engine.UI.RawImage")

namespace engine::ui {

void RawImage::SetTexture(Texture* value) {
  if (texture_.Get() == value) return;
  texture_ = value;
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::SetUvRect(const Rect& value) {
  if (uvRect_ == value) return;
  uvRect_ = value;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Texture* tex = texture();
  if (!rt || !tex) return;
  // Only the shown part of the texture counts: 256 pixels at a uv width of 0.5 give a width of
  // 128.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                std::round(tex->width() * uvRect_.width));
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                std::round(tex->height() * uvRect_.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  ImageMesh::Simple(vh, GetPixelAdjustedRect(),
                    {uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax()},
                    Color32(color()));
}

}  // namespace engine::ui
