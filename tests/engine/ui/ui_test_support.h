// Helpers for UI tests: objects with rect transforms, a screen-filling canvas.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/math/math_test_support.h"
#include "tests/support/engine_fixture.h"

namespace ui_test {

/// An object with a rect transform under `parent` (a root when null).
inline engine::ui::RectTransform& MakeRect(const std::string& name,
                                           engine::ui::RectTransform* parent,
                                           engine::Vector2 anchorMin = {0.5f, 0.5f},
                                           engine::Vector2 anchorMax = {0.5f, 0.5f},
                                           engine::Vector2 sizeDelta = {100.0f, 100.0f},
                                           engine::Vector2 anchoredPosition = {0.0f, 0.0f},
                                           engine::Vector2 pivot = {0.5f, 0.5f}) {
  auto& go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  auto& rt = *go.AddComponent<engine::ui::RectTransform>();
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(sizeDelta);
  rt.SetAnchoredPosition(anchoredPosition);
  return rt;
}

/// A root overlay canvas filling the screen.
inline engine::ui::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
  auto& rt = MakeRect(name, nullptr);
  auto& canvas = *rt.gameObject().AddComponent<engine::ui::Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  return canvas;
}

}  // namespace ui_test
