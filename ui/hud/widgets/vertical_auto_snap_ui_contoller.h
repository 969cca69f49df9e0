// VerticalAutoSnapUiContoller: makes a vertical scroll list come to rest on whole rows. When a
// drag ends it takes over from the scroll view's inertia: it aims at the row nearest to where the
// release velocity would carry the content and glides there by critically damped smoothing. A
// new press or drag end replaces the glide.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_behaviour.h"

namespace UI {

class VerticalAutoSnapUiContoller : public engine::ui::UIBehaviour,
                                    public engine::ui::IPointerDownHandler,
                                    public engine::ui::IEndDragHandler {
  ENGINE_TYPE(VerticalAutoSnapUiContoller, engine::ui::UIBehaviour)

 public:
  /// Two heights are one when their difference rounds to 0.
  struct FloatApproxComparer {
    static const FloatApproxComparer Instance;
    bool Equals(float a, float b) const;
    int GetHashCode(float value) const;
  };

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  /// The sum of the distinct heights of the content's direct children.
  float GetHeightStep() const;

  void Awake() override;

 private:
  void StopSnap();
  engine::Routine Snap(float velocity);

  engine::Ref<engine::ui::ScrollRect> scrollRect_;
  engine::Coroutine snapRoutine_;
};

}  // namespace UI
