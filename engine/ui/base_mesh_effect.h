// BaseMeshEffect: a component beside a graphic that changes the graphic's mesh after the graphic
// filled it, at every rebuild, in component order. Enabling, disabling or changing an effect
// queues the graphic's rebuild.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/vertex_helper.h"

namespace engine::ui {

class Graphic;

class BaseMeshEffect : public UIBehaviour {
  ENGINE_TYPE(BaseMeshEffect, UIBehaviour)

 public:
  /// The graphic on the same object (null when there is none).
  Graphic* graphic() const;
  virtual void ModifyMesh(VertexHelper& vh) = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDidApplyAnimationProperties() { RefreshGraphic(); }
  static void Describe(TypeBuilder<BaseMeshEffect>& t) {
    t.Method("OnDidApplyAnimationProperties", &BaseMeshEffect::OnDidApplyAnimationProperties);
  }

 protected:
  /// Queues the graphic's rebuild (after a setting changed).
  void RefreshGraphic();
};

}  // namespace engine::ui
