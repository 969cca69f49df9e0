/*
 * A hit test walks the canvas's objects depth first in drawing order and numbers each enabled
 * target it meets; that number is the hit's depth. Targets under the point are then checked
 * against the filters and canvas groups on the way up. The hits are gathered in a local list,
 * sorted by falling depth and appended to the caller's results.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/raycast_target.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::GraphicRaycaster, "Engine.UI.GraphicRaycaster")

namespace engine::ui {

namespace {

// A component that is no Behaviour has no enabled state to ask for and counts as enabled.
bool Enabled(const Component& c) {
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !b || b->isActiveAndEnabled();
}

/// Filters and canvas groups from `object` up to its canvas's object.
bool PassesFiltersAndGroups(const GameObject& object, const GameObject& canvasObject,
                            const Vector2& point) {
  // Once set, groups further up are ignored, while filters up to the canvas are still asked.
  bool groupsDone = false;
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!Enabled(*c)) continue;
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get()))
        if (!f->IsRaycastLocationValid(point, nullptr)) return false;
      if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !groupsDone) {
        // Tested before ignoreParentGroups, so a group that ignores its parents can still refuse
        // the hit itself.
        if (!g->blocksRaycasts()) return false;
        if (g->ignoreParentGroups()) groupsDone = true;
      }
    }
    if (o == &canvasObject) {
      // Groups above the canvas still count; filters belong to this canvas only.
      for (const GameObject* p = o->parent(); p && !groupsDone; p = p->parent())
        for (const auto& c : p->components())
          if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && Enabled(*c)) {
            if (!g->blocksRaycasts()) return false;
            if (g->ignoreParentGroups()) groupsDone = true;
          }
      // Ends the walk at the canvas, which keeps filters above it from being asked.
      break;
    }
  }
  return true;
}

void Collect(const GameObject& object, const GameObject& canvasObject, const Vector2& point,
             int& depth, std::vector<RaycastResult>& hits) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  // The starting object is exempt, since its own canvas would otherwise end the walk at once.
  if (&object != &canvasObject)
    if (auto* nested = object.GetComponent<Canvas>(); nested && nested->isActiveAndEnabled())
      return;  // drawn and hit by its own canvas
  for (const auto& c : object.components()) {
    auto* target = dynamic_cast<IRaycastTarget*>(c.get());
    if (!target || !Enabled(*c)) continue;
    ++depth;  // every graphic drawn counts, hit or not
    // Skipped after counting: with a panel, an icon that takes no raycasts and a label, the label
    // still gets depth 3.
    if (!target->raycastTarget()) continue;
    auto* rt = object.GetComponent<RectTransform>();
    // The rect test comes before the filters and groups, so the climb through the parents is made
    // only for targets under the point.
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, point)) continue;
    if (!target->IsRaycastLocationValid(point, nullptr)) continue;
    if (!PassesFiltersAndGroups(object, canvasObject, point)) continue;
    RaycastResult r;
    r.gameObject = Ref<GameObject>(const_cast<GameObject&>(object));
    r.depth = depth;
    r.screenPosition = point;
    r.worldPosition = {point.x, point.y, rt->transform().position().z};
    hits.push_back(r);
  }
  // Children come after the object's own components and share the counter, so they get higher
  // depths and lie on top of their parent.
  for (const auto& child : object.children())
    Collect(*child, canvasObject, point, depth, hits);
}

}  // namespace

// Looks on this object only, not on its parents; Raycast gives no hits without a canvas here.
Canvas* GraphicRaycaster::canvas() const {
  return gameObject().GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint,
                               std::vector<RaycastResult>& results) const {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  // A separate list keeps the sort away from hits already in the caller's results.
  std::vector<RaycastResult> hits;
  int depth = 0;
  Collect(gameObject(), gameObject(), screenPoint, depth, hits);
  // Depths 1, 3 and 4 come out as 4, 3, 1.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.depth > b.depth;
  });
  for (auto& h : hits) {
    // Depth starts again at 1 for each raycast, so hits of different canvases need the sorting
    // order to be compared.
    h.sortingOrder = c->sortingOrder();
    results.push_back(h);
  }
}

}  // namespace engine::ui
