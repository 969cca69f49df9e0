// Image: a graphic that shows a sprite (or its colour alone without one), simple, nine-sliced by
// the sprite's border, tiled, or filled by an amount (horizontally, vertically or radially around
// an origin; see ImageMesh). Units: a sprite pixel is 1 / (its pixels per unit / the canvas's
// reference pixels per unit x pixelsPerUnitMultiplier) local units, so at the defaults (100 and
// 100) one sprite pixel is one canvas unit. As a layout element it prefers the sprite's size
// (simple and filled) or its borders (sliced and tiled).
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

class Image : public MaskableGraphic, public ILayoutElement {
  ENGINE_TYPE(Image, MaskableGraphic)

 public:
  using Type = ImageType;
  using FillMethod = engine::ui::FillMethod;
  using OriginHorizontal = engine::ui::OriginHorizontal;
  using OriginVertical = engine::ui::OriginVertical;
  using Origin90 = engine::ui::Origin90;
  using Origin180 = engine::ui::Origin180;
  using Origin360 = engine::ui::Origin360;

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* value);
  /// Shown instead of `sprite` while set (a selectable's sprite swap sets it); null shows
  /// `sprite` again.
  Sprite* overrideSprite() const { return overrideSprite_.Get(); }
  void SetOverrideSprite(Sprite* value);
  /// What is drawn and measured: the override, else the sprite.
  Sprite* activeSprite() const {
    Sprite* over = overrideSprite_.Get();
    return over ? over : sprite_.Get();
  }
  Type type() const { return type_; }
  void SetType(Type value);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value);
  FillMethod fillMethod() const { return fillMethod_; }
  /// Resets the origin to 0 when the method changes.
  void SetFillMethod(FillMethod value);
  float fillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float value);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value);
  int32_t fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int32_t value);
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  /// At least 0.01.
  void SetPixelsPerUnitMultiplier(float value);

  /// Sprite pixels per local unit (before the multiplier).
  float pixelsPerUnit() const;
  bool hasBorder() const;
  /// Resizes the rect to the sprite's size in local units (anchors kept).
  void SetNativeSize();

  Texture* mainTexture() const override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }
  int layoutPriority() const override { return 0; }

  template <class V>
  void Fields(V& v) {
    MaskableGraphic::Fields(v);
    v("sprite", sprite_);
    v("imageType", type_);  // "type" names the component in content
    v("preserveAspect", preserveAspect_);
    v("fillCenter", fillCenter_);
    v("fillMethod", fillMethod_);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise_);
    v("fillOrigin", fillOrigin_);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  /// The sprite's geometry in local units (identity UVs without a sprite).
  SpriteGeometry Geometry() const;

  Ref<Sprite> sprite_;
  Ref<Sprite> overrideSprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  int32_t fillOrigin_ = 0;
  float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace engine::ui
