/*
 * Changes only raise flags and queue the graphic; the work is done when the canvas update calls
 * Rebuild in its PreRender phase. There the mesh goes through a vertex helper shared by all
 * graphics, past the mesh effects, into mesh_, and the material step follows. Marks made while
 * inactive are made good by OnEnable, which marks everything dirty. Fades run as a coroutine that
 * touches nothing but fadeColor_, with at most one running per graphic.
 */
#include "engine/ui/graphic.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/shader.h"
#include "engine/ui/base_mesh_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::Graphic, "Engine.UI.Graphic")

namespace engine::ui {

namespace {

// The material points at the shader beside it, so the pair must stay at one address. Declaring the
// shader first means it is destroyed after the material that uses it.
struct DefaultMaterial {
  Shader shader;
  std::unique_ptr<Material> material;
  DefaultMaterial() {
    shader.SetName("UI/Default");
    shader.SetProgram("ui");
    shader.SetBlend(BlendMode::Alpha);
    shader.SetZWrite(false);
    shader.SetRenderQueue(RenderQueue::Transparent);
    material = std::make_unique<Material>(&shader);
    material->SetName("Default UI Material");
  }
};

}  // namespace

Material* Graphic::defaultGraphicMaterial() {
  if (!Engine::Current()) return nullptr;
  return Engine::Current()
      ->Service<DefaultMaterial>([] { return std::make_shared<DefaultMaterial>(); })
      .material.get();
}

// The colour is written into the vertices, so a change needs a new mesh but no material update.
void Graphic::SetColor(const Color& value) {
  if (color_ == value) return;
  color_ = value;
  SetVerticesDirty();
}

Material* Graphic::material() const {
  if (Material* m = material_.Get()) return m;
  return defaultGraphicMaterial();
}

// Compares with the stored reference, not with material(): passing the default material to a
// graphic that has none still counts as a change.
void Graphic::SetMaterial(Material* value) {
  if (material_.Get() == value) return;
  material_ = value;
  SetMaterialDirty();
}

Canvas* Graphic::canvas() const {
  return Canvas::Of(gameObject());
}

Rect Graphic::GetPixelAdjustedRect() const {
  if (RectTransform* rt = rectTransform()) return rt->rect();
  return {};
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

// The flag is kept even while inactive, but only an active graphic is queued.
void Graphic::SetVerticesDirty() {
  verticesDirty_ = true;
  if (IsActive()) CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(*this);
}

// Layout has no flag of its own, so a request made while inactive is dropped; OnEnable asks again.
void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
  if (IsActive()) CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(*this);
}

void Graphic::Rebuild(CanvasUpdate executing) {
  // Returning here leaves the flags set, so the work stays pending for a later PreRender call.
  if (executing != CanvasUpdate::PreRender || !IsActive()) return;
  if (verticesDirty_) {
    UpdateGeometry();
    verticesDirty_ = false;
  }
  if (materialDirty_) {
    UpdateMaterial();
    materialDirty_ = false;
  }
}

void Graphic::UpdateGeometry() {
  // One helper per engine, reused, so a rebuild allocates only when a mesh grows.
  VertexHelper& vh =
      Engine::Current()->Service<VertexHelper>([] { return std::make_shared<VertexHelper>(); });
  // The helper still holds the last graphic's vertices. Without a rect transform this clear leaves
  // an empty mesh for the effects to start from.
  vh.Clear();
  if (rectTransform()) OnPopulateMesh(vh);
  // Effects run one after another on the same helper, so each sees what the earlier ones made of
  // the mesh.
  for (BaseMeshEffect* effect : gameObject().GetComponents<BaseMeshEffect>())
    if (effect->IsActive()) effect->ModifyMesh(vh);
  vh.FillMesh(mesh_);
  ++meshVersion_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c(color_);
  vh.Clear();
  // Corners run lower left, upper left, upper right, lower right, with uv0 going from (0, 0) to
  // (1, 1) over the rect.
  vh.AddUIVertexQuad({UIVertex{{r.xMin(), r.yMin(), 0}, c, {0, 0, 0, 0}},
                      UIVertex{{r.xMin(), r.yMax(), 0}, c, {0, 1, 0, 0}},
                      UIVertex{{r.xMax(), r.yMax(), 0}, c, {1, 1, 0, 0}},
                      UIVertex{{r.xMax(), r.yMin(), 0}, c, {1, 0, 0, 0}}});
}

void Graphic::OnEnable() {
  SetAllDirty();
}

void Graphic::OnDisable() {
  CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(*this);
  // Goes to the rebuilder directly, because SetLayoutDirty does nothing for an inactive graphic.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnRectTransformDimensionsChange() {
  SetVerticesDirty();
  // A size set by the layout itself must not queue the layout again.
  if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
  CrossFadeColor(target, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale,
                             bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  // Starts from the current tint so channels that are switched off keep their value: fading only
  // alpha to 0 from (1, 0.5, 1, 1) aims at (1, 0.5, 1, 0).
  Color to = fadeColor_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // The old fade must stop before the equality test; otherwise, when the target equals the tint of
  // this moment, it would run on to its own target.
  if (fade_) StopCoroutine(fade_);
  fade_ = {};
  if (to == fadeColor_) return;
  if (duration <= 0.0f || !IsActive()) {
    fadeColor_ = to;
    return;
  }
  // Starting from the current tint lets a new fade take over from a stopped one without a jump.
  fade_ = StartCoroutine(Fade(fadeColor_, to, duration, ignoreTimeScale));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(Color{1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

// CrossFadeColor starts this only with a duration above 0, so the division holds. With 0.2 seconds
// and frames of 0.05 the first step is a quarter of the way.
Routine Graphic::Fade(Color from, Color to, float duration, bool ignoreTimeScale) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    co_await NextFrame{};
    elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    fadeColor_ = Color::Lerp(from, to, elapsed / duration);
  }
  // The last frame seldom lands exactly on the duration, so the target is set outright.
  fadeColor_ = to;
  fade_ = {};
}

}  // namespace engine::ui
