/*
 * Marks the vertices of the graphic on the same object dirty when the effect is enabled or
 * disabled, so its change enters or leaves the mesh; without a graphic nothing happens.
 */
#include "engine/ui/base_mesh_effect.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

ENGINE_REGISTER_TYPE(engine::ui::BaseMeshEffect, "Engine.UI.BaseMeshEffect")

namespace engine::ui {

Graphic* BaseMeshEffect::graphic() const {
  return gameObject().GetComponent<Graphic>();
}

void BaseMeshEffect::RefreshGraphic() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() {
  RefreshGraphic();
}

void BaseMeshEffect::OnDisable() {
  RefreshGraphic();
}

}  // namespace engine::ui
