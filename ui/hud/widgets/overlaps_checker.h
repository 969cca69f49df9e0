// OverlapsChecker: while in process, checks every `checkingInterval` seconds whether any two
// observed rectangles overlap (each as it reports itself, in its own local coordinates) and, when
// they do, asks the layout system to rebuild its own rectangle.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"

namespace Utils {

class OverlapsChecker : public engine::ui::UIBehaviour {
  ENGINE_TYPE(OverlapsChecker, engine::ui::UIBehaviour)

 public:
  /// The checking loop runs while this is true.
  bool InProccess = false;
  std::vector<engine::Ref<engine::ui::RectTransform>> observableRects;
  float checkingInterval = 5.0f;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("observableRects", observableRects);
    v("checkingInterval", checkingInterval);
  }

  bool FindOverlaps() const;
  void OnEnable() override;

 private:
  engine::Routine Check();

  engine::Coroutine mainRoutine_;
};

}  // namespace Utils
