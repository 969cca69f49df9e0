// CanvasUpdateRegistry: the queues run by each canvas update (Canvas::ForceUpdateCanvases):
// first every queued layout rebuild (Prelayout, Layout, PostLayout, roots before their
// descendants), then every queued graphic rebuild (PreRender, LatePreRender). An element is
// queued at most once per update; one destroyed meanwhile is skipped. Elements queued while
// the layout queue runs wait for the next update, except graphics queued by a layout.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/core/component.h"

namespace engine::ui {

enum class CanvasUpdate : int32_t {
  Prelayout = 0,
  Layout = 1,
  PostLayout = 2,
  PreRender = 3,
  LatePreRender = 4
};

/// Implemented by components that rebuild in a canvas update (layout rebuilders, graphics).
class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate executing) = 0;
  virtual void LayoutComplete() {}
  virtual void GraphicUpdateComplete() {}
};

/// What the canvas updates have done in this process so far; a frame in which nothing changed
/// adds nothing to it.
struct CanvasUpdateStats {
  uint64_t rectsVisited = 0;  ///< Rect transforms recomputed.
  uint64_t layoutRebuilds = 0;
  uint64_t graphicRebuilds = 0;
};

class CanvasUpdateRegistry {
 public:
  static CanvasUpdateStats& stats();
  /// `element` must also be an ICanvasElement; false when it was queued already.
  static bool RegisterCanvasElementForLayoutRebuild(Component& element);
  static bool RegisterCanvasElementForGraphicRebuild(Component& element);
  /// As above, for an element whose type names both bases (no search for the interface).
  template <class T>
  requires std::derived_from<T, Component> && std::derived_from<T, ICanvasElement>
  static bool RegisterCanvasElementForLayoutRebuild(T& element) {
    return RegisterCanvasElementForLayoutRebuild(element, element);
  }
  template <class T>
  requires std::derived_from<T, Component> && std::derived_from<T, ICanvasElement>
  static bool RegisterCanvasElementForGraphicRebuild(T& element) {
    return RegisterCanvasElementForGraphicRebuild(element, element);
  }
  /// `element` is `component`'s interface.
  static bool RegisterCanvasElementForLayoutRebuild(Component& component, ICanvasElement& element);
  static bool RegisterCanvasElementForGraphicRebuild(Component& component, ICanvasElement& element);
  static void UnRegisterCanvasElementForRebuild(Component& element);
  static bool IsRebuildingLayout();
  static bool IsRebuildingGraphics();
  /// Runs both queues (the canvas update calls it).
  static void PerformUpdate();
};

}  // namespace engine::ui
