#include "ui/hud/widgets/rect_resizer_handle.h"

#include "engine/ui/pointer_event_data.h"

ENGINE_REGISTER_TYPE(UI::ResizeControllers::RectResizerHandle,
                     "UI.ResizeControllers.RectResizerHandle")

namespace UI::ResizeControllers {

engine::Vector2 RectResizerHandle::Align(engine::Vector2 position) const {
  if (!Allows(Axis::Horizontal)) position.x = dragPositionInitial.x;
  if (!Allows(Axis::Vertical)) position.y = dragPositionInitial.y;
  return position;
}

void RectResizerHandle::OnPointerDown(engine::ui::PointerEventData& eventData) {
  dragPositionInitial = eventData.position;
  OnDragStart.Invoke(dragPositionInitial);
}

void RectResizerHandle::OnDrag(engine::ui::PointerEventData& eventData) {
  engine::Vector2 delta = eventData.delta;
  if (!Allows(Axis::Horizontal)) delta.x = 0.0f;
  if (!Allows(Axis::Vertical)) delta.y = 0.0f;
  OnDragMove.Invoke(Align(eventData.position), delta);
}

void RectResizerHandle::OnPointerUp(engine::ui::PointerEventData& eventData) {
  OnDragFinish.Invoke(Align(eventData.position));
}

}  // namespace UI::ResizeControllers
