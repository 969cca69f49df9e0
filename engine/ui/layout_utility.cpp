/*
 * Resolves one size for a rect by scanning the components on its object, with one shared routine
 * doing the selection and a small getter choosing the property. Nothing is cached, so each call
 * reads the elements' current values; calculated inputs must therefore be up to date first.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <climits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// If priority 1 gives -1 and two elements of priority 0 give 30 and 50, the result is 50. The
// fallback is returned when no active element gives a value.
template <class F>
float Property(const RectTransform& rect, F&& get, float fallback) {
  float value = fallback;
  int best = INT_MIN;
  for (const auto& c : rect.gameObject().components()) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
    const int priority = e->layoutPriority();
    if (priority < best) continue;
    const float v = get(*e);
    // Skipped before `best` is raised, so an element that leaves this size out does not block
    // those of lower priority.
    if (v < 0.0f) continue;
    // A higher priority replaces the value even when its own is smaller; size only decides between
    // equals.
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                   : Property(
                         rect, [](ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

// The minimum and preferred sizes may come from different elements, so they can conflict: a
// minimum of 80 with a preferred 50 yields 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float min = GetMinSize(rect, axis);
  const float preferred =
      axis == 0 ? Property(
                      rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                : Property(
                      rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
  return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                   : Property(
                         rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

}  // namespace engine::ui
