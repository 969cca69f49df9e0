// Test components for the event system: a stand-in graphic that takes raycasts over its rect,
// and handlers that write each event they get into one shared journal as "Object:Event".
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/raycast_target.h"
#include "engine/ui/ui_behaviour.h"

namespace ui_test {

// Gives a reference to one static list that outlives each test. Entries stay in order of delivery
// and pile up until a caller clears them, so a test must clear the list before the events it wants
// to check.
std::vector<std::string>& Journal();

// Takes hits but handles no events itself; an object answers them by also carrying one of the
// probes below, or leaves them to a parent that does.
class HitArea : public engine::ui::UIBehaviour, public engine::ui::IRaycastTarget {
  ENGINE_TYPE(HitArea, engine::ui::UIBehaviour)

 public:
  bool raycastTarget() const override { return target; }
  // When false, a hit goes through to whatever lies behind.
  bool target = true;
};

// Has no drag or scroll handlers, so those events pass from its object to the nearest parent that
// has them.
class PressProbe : public engine::ui::UIBehaviour,
                   public engine::ui::IPointerEnterHandler,
                   public engine::ui::IPointerExitHandler,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerClickHandler {
  ENGINE_TYPE(PressProbe, engine::ui::UIBehaviour)

 public:
  void OnPointerEnter(engine::ui::PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(engine::ui::PointerEventData&) override { Note("Exit"); }
  void OnPointerDown(engine::ui::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(engine::ui::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(engine::ui::PointerEventData&) override { Note("Click"); }
  // The name is read when the event arrives: a press on the object Button adds "Button:Down".
  void Note(const std::string& e) { Journal().push_back(gameObject().name() + ":" + e); }
};

// Has no enter, down, up or click handlers, so a plain press on its object leaves only "InitDrag"
// in the journal.
class DragProbe : public engine::ui::UIBehaviour,
                  public engine::ui::IInitializePotentialDragHandler,
                  public engine::ui::IBeginDragHandler,
                  public engine::ui::IDragHandler,
                  public engine::ui::IEndDragHandler,
                  public engine::ui::IDropHandler,
                  public engine::ui::IScrollHandler {
  ENGINE_TYPE(DragProbe, engine::ui::UIBehaviour)

 public:
  void OnInitializePotentialDrag(engine::ui::PointerEventData&) override { Note("InitDrag"); }
  void OnBeginDrag(engine::ui::PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(engine::ui::PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(engine::ui::PointerEventData&) override { Note("EndDrag"); }
  void OnDrop(engine::ui::PointerEventData&) override { Note("Drop"); }
  void OnScroll(engine::ui::PointerEventData&) override { Note("Scroll"); }
  void Note(const std::string& e) { Journal().push_back(gameObject().name() + ":" + e); }
};

}  // namespace ui_test
