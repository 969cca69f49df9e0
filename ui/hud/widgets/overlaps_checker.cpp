#include "ui/hud/widgets/overlaps_checker.h"

#include "engine/ui/layout_rebuilder.h"

ENGINE_REGISTER_TYPE(Utils::OverlapsChecker, "Utils.OverlapsChecker")

namespace Utils {

bool OverlapsChecker::FindOverlaps() const {
  for (size_t i = 0; i < observableRects.size(); ++i) {
    const engine::ui::RectTransform* a = observableRects[i].Get();
    if (!a) continue;
    for (size_t j = i + 1; j < observableRects.size(); ++j) {
      const engine::ui::RectTransform* b = observableRects[j].Get();
      if (b && a->rect().Overlaps(b->rect())) return true;
    }
  }
  return false;
}

void OverlapsChecker::OnEnable() {
  if (mainRoutine_) StopCoroutine(mainRoutine_);
  mainRoutine_ = StartCoroutine(Check());
}

engine::Routine OverlapsChecker::Check() {
  InProccess = true;
  if (observableRects.size() < 2) co_return;
  while (InProccess) {
    if (FindOverlaps()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(*rectTransform());
    co_await engine::WaitForSeconds{checkingInterval};
  }
}

}  // namespace Utils
