#include "sdk/tools/console_pointer_area.h"

#include "engine/ui/pointer_event_data.h"

namespace Tolvenex {

void ConsolePointerArea::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  eventData.Use();
}

void ConsolePointerArea::OnDrag(engine::ui::PointerEventData& eventData) {
  if (onDrag) onDrag(eventData.delta);
}

void ConsolePointerArea::OnScroll(engine::ui::PointerEventData& eventData) {
  if (onScroll) onScroll(eventData.scrollDelta);
}

void ConsolePointerArea::OnPointerEnter(engine::ui::PointerEventData&) {
  if (onHover) onHover(true);
}

void ConsolePointerArea::OnPointerExit(engine::ui::PointerEventData&) {
  if (onHover) onHover(false);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::ConsolePointerArea, "Tolvenex.ConsolePointerArea")
