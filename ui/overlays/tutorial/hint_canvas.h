// Tutorial hints that carry a canvas of their own draw just above the canvas they sit in.
#pragma once

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace UI::Tutorials {

inline void SortAboveRootCanvas(engine::GameObject& hint) {
  engine::ui::Canvas* canvas = hint.GetComponent<engine::ui::Canvas>();
  if (!canvas) return;
  engine::ui::Canvas& root = canvas->rootCanvas();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(root.sortingOrder() + 1);
}

}  // namespace UI::Tutorials
