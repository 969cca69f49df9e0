// Canvas: the root of a tree of UI drawn on the screen. A root canvas fills the screen: its rect
// is the screen size divided by the scale factor, and its scale is the scale factor, so world
// units under an overlay canvas are screen pixels. Nested canvases belong to their root; with
// overrideSorting they sort on their own. Canvases draw (and take pointer hits) in sorting
// order, lower first; equal orders go by the order in which they were enabled.
#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/camera.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UIBehaviour {
  ENGINE_TYPE(Canvas, UIBehaviour)

 public:
  RenderMode renderMode() const;
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  /// Of the root canvas for a nested one that does not override sorting.
  int sortingOrder() const;
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  /// A root canvas's own factor; a nested canvas uses its root's.
  float scaleFactor() const;
  void SetScaleFactor(float value);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }
  /// Distance of a screen-space camera canvas from its camera.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float value) { planeDistance_ = value; }
  bool pixelPerfect() const { return false; }
  /// The camera a screen-space camera canvas is drawn with (after that camera's 3D). Without
  /// one it is drawn as an overlay.
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

  bool isRootCanvas() const;
  /// The topmost enabled canvas above (or this one).
  Canvas& rootCanvas();
  /// The screen rectangle the canvas covers, in pixels.
  Rect pixelRect() const;

  /// The nearest enabled canvas on `object` or above it.
  static Canvas* Of(const GameObject& object);
  /// Enabled canvases on active objects in drawing order (sorting order, then enable order);
  /// nested canvases that do not override sorting come right after their root.
  static std::vector<Canvas*> InDrawOrder();

  /// Brings every canvas up to date now: root rects follow the screen, the rects of objects
  /// placed, reparented or switched on or off since follow their parents, then queued layout
  /// and graphic rebuilds run. What did not change costs nothing. The frame does it after
  /// LateUpdate's work of the previous frame, in the routine phase; the renderer does it before
  /// drawing.
  static void ForceUpdateCanvases();
  /// Called at the end of every canvas update, before drawing.
  static TypedEvent<>& willRenderCanvases();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("renderMode", renderMode_);
    v("sortingOrder", sortingOrder_);
    v("overrideSorting", overrideSorting_);
    v("scaleFactor", scaleFactor_);
    v("referencePixelsPerUnit", referencePixelsPerUnit_);
    v("planeDistance", planeDistance_);
    v("worldCamera", worldCamera_);
  }

 private:
  friend class CanvasRegistry;
  /// A root canvas sizes its rect transform to the screen; true when its rect must be visited.
  bool FitRootToScreen();

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
  float planeDistance_ = 100.0f;
  Ref<Camera> worldCamera_;
  uint64_t enableOrder_ = 0;
};

}  // namespace engine::ui
