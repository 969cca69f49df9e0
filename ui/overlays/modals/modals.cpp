#include "ui/overlays/modals/modals.h"

#include <algorithm>

#include "foundation/extensions/extensions_object.h"

namespace UI::Modals {

namespace {
bool Same(const engine::Ref<engine::ui::Canvas>& entry, const engine::ui::Canvas* canvas) {
  return entry.Get() == canvas;
}
}  // namespace

void Modals::Push(engine::ui::Canvas* canvas) {
  if (!canvas) return;
  RemoveFirst(canvas);
  stack.emplace_back(canvas);
  ResetSortingOrder();
}

void Modals::InsertAsFirst(engine::ui::Canvas* canvas) {
  if (!canvas) return;
  RemoveFirst(canvas);
  stack.insert(stack.begin(), engine::Ref<engine::ui::Canvas>(canvas));
  ResetSortingOrder();
}

void Modals::Pop(engine::ui::Canvas* canvas) {
  if (!canvas) return;
  const size_t removed =
      std::erase_if(stack, [canvas](const auto& entry) { return Same(entry, canvas); });
  if (removed > 0) ResetSortingOrder();
}

int Modals::Count() {
  return static_cast<int>(std::count_if(stack.begin(), stack.end(),
                                        [](const auto& entry) { return entry.Get() != nullptr; }));
}

void Modals::RemoveFirst(engine::ui::Canvas* canvas) {
  auto found =
      std::find_if(stack.begin(), stack.end(), [canvas](const auto& e) { return Same(e, canvas); });
  if (found != stack.end()) stack.erase(found);
}

void Modals::ResetSortingOrder() {
  // A canvas freed without leaving (its engine went away) would keep a place and shift the rest.
  std::erase_if(stack, [](const auto& entry) { return entry.Get() == nullptr; });
  for (size_t i = 0; i < stack.size(); ++i) {
    engine::ui::Canvas* canvas = stack[i].Get();
    const int index = static_cast<int>(i);
    canvas->SetSortingOrder(kBaseSortingOrder + kSortingOrderStep * index);
    Tolvenex::Helpers::Extensions::ExtensionsObject::SetNamePostfix(*canvas, index);
  }
}

}  // namespace UI::Modals
