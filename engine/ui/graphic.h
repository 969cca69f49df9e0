// Graphic: the base of everything a canvas draws (images, texts, raw images). It keeps a colour,
// a material and whether pointer raycasts hit it, and rebuilds its mesh in the canvas update
// when something it is drawn from changed: SetVerticesDirty queues the rebuild, which fills a
// VertexHelper (OnPopulateMesh), lets each active mesh effect on the object change it, and keeps
// the result for the renderer. SetLayoutDirty asks the layout above to recompute;
// SetMaterialDirty marks the material changed. All three take effect in the next canvas update.
//
// Colour transitions (CrossFadeColor, CrossFadeAlpha) fade a separate tint over time that the
// renderer multiplies with the mesh's colours, so fading never rebuilds the mesh; a duration of
// 0 sets the tint at once.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/raycast_target.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/vertex_helper.h"

namespace engine::ui {

class Canvas;

class Graphic : public UIBehaviour,
                public ICanvasElement,
                public IRaycastTarget,
                public ICrossFadeTarget {
  ENGINE_TYPE(Graphic, UIBehaviour)

 public:
  const Color& color() const { return color_; }
  virtual void SetColor(const Color& value);
  bool raycastTarget() const override { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  /// The material set on the graphic, or the default UI material.
  Material* material() const;
  /// Null goes back to the default material.
  virtual void SetMaterial(Material* value);
  /// What the renderer draws with (the material, unless a kind overrides it).
  virtual Material* materialForRendering() const { return material(); }
  /// The texture the mesh's uv0 samples; null draws white.
  virtual Texture* mainTexture() const { return nullptr; }
  /// The default UI material of the running engine (program "ui", white).
  static Material* defaultGraphicMaterial();

  /// The nearest enabled canvas on or above the object.
  Canvas* canvas() const;
  /// The rect the mesh fills, in local units.
  Rect GetPixelAdjustedRect() const;

  virtual void SetAllDirty();
  virtual void SetVerticesDirty();
  virtual void SetLayoutDirty();
  virtual void SetMaterialDirty();
  bool verticesDirty() const { return verticesDirty_; }

  void Rebuild(CanvasUpdate executing) override;
  /// A clip wrote the fields directly (a fade of `color`): the mesh is built again.
  void OnDidApplyAnimationProperties() { SetVerticesDirty(); }
  static void Describe(TypeBuilder<Graphic>& t) {
    t.Method("OnDidApplyAnimationProperties", &Graphic::OnDidApplyAnimationProperties);
  }

  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                      bool useAlpha) override;
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                      bool useRGB);
  /// Fades the tint's alpha only.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  /// The faded tint (white when nothing faded).
  const Color& crossFadeColor() const { return fadeColor_; }

  /// The mesh of the last rebuild, in local units.
  const UIMesh& mesh() const { return mesh_; }
  /// Moves on at every rebuild of the mesh.
  uint64_t meshVersion() const { return meshVersion_; }
  /// Moves on at every material change.
  uint64_t materialVersion() const { return materialVersion_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override { SetAllDirty(); }
  void OnCanvasHierarchyChanged() override { SetAllDirty(); }

  template <class V>
  void Fields(V& v) {
    v("material", material_);
    v("color", color_);
    v("raycastTarget", raycastTarget_);
  }

 protected:
  /// Fills the mesh; the base draws the rect as one quad in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  virtual void UpdateGeometry();
  virtual void UpdateMaterial() { ++materialVersion_; }

 private:
  Routine Fade(Color from, Color to, float duration, bool ignoreTimeScale);

  Ref<Material> material_;
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  Color fadeColor_{1, 1, 1, 1};
  Coroutine fade_;
  UIMesh mesh_;
  uint64_t meshVersion_ = 0;
  uint64_t materialVersion_ = 0;
};

}  // namespace engine::ui
