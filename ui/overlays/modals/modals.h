// Modals: the stack of open window canvases, bottom first. After every change each canvas at
// index i draws at sorting order 1000 + 100 * i and its object's name ends in "(i)", so the
// stack order is the draw order. Main thread only; shared by every window type.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"

namespace UI::Modals {

class Modals {
 public:
  Modals() = delete;

  static constexpr int kBaseSortingOrder = 1000;
  static constexpr int kSortingOrderStep = 100;

  /// Moves the canvas to the top (appending it when absent).
  static void Push(engine::ui::Canvas* canvas);
  /// Moves the canvas to the bottom (inserting it when absent).
  static void InsertAsFirst(engine::ui::Canvas* canvas);
  /// Takes out every entry of the canvas; renumbers only when one was there.
  static void Pop(engine::ui::Canvas* canvas);
  /// Entries whose canvas was freed read null until the next change drops them.
  static const std::vector<engine::Ref<engine::ui::Canvas>>& Stack() { return stack; }
  /// The number of open windows.
  static int Count();

 private:
  static void RemoveFirst(engine::ui::Canvas* canvas);
  static void ResetSortingOrder();

  inline static std::vector<engine::Ref<engine::ui::Canvas>> stack;
};

}  // namespace UI::Modals
