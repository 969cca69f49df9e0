// EventSystem: turns the frame's raw pointer input into UI events. Once per frame (in its
// Update) it raycasts every known pointer through the canvases and delivers, per pointer:
// a press (down on the first down handler up the hierarchy, else the press goes to the first
// click handler; initialize-potential-drag to the drag handler), then either the release
// (up, click when released over the pressed object and no drag began elsewhere, drop when
// dragging, end drag; a touch then exits what it hovered) or the move (exit and enter as the
// hovered objects change, begin drag once the pointer has moved pixelDragThreshold pixels
// from its press, then drag while it moves); then scroll. The mouse is pointer -1 and presses
// with its left button; touches arrive by id. Tests may call Process() directly after
// feeding input, or call handlers themselves.
#pragma once

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {
struct Pointer;
}

namespace engine::ui {

class EventSystem : public UIBehaviour {
  ENGINE_TYPE(EventSystem, UIBehaviour)

 public:
  /// The first enabled event system (null when none).
  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  /// Deselects the old object (deselect handlers) and selects the new one (select handlers).
  void SetSelectedGameObject(GameObject* selected);
  bool alreadySelecting() const { return selecting_; }

  /// Every UI object under the event's position across canvases with a raycaster: canvases by
  /// sorting order (highest first, then the one drawn later), within a canvas by depth.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  /// Whether the pointer is over a UI object (as of this frame's processing).
  bool IsPointerOverGameObject(int32_t pointerId = kMousePointerId) const;
  /// The state kept for a pointer, or null when it is not known.
  PointerEventData* GetPointerData(int32_t pointerId);

  /// Processes this frame's pointers (Update calls it).
  void Process();

  void Update() override { Process(); }
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("pixelDragThreshold", pixelDragThreshold_);
  }

 private:
  void ProcessPointer(const Pointer& pointer);
  void ProcessPress(PointerEventData& data);
  void ProcessRelease(PointerEventData& data, bool isTouch);
  void ProcessDrag(PointerEventData& data);
  void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* pressed);

  int pixelDragThreshold_ = 10;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::map<int32_t, PointerEventData> pointers_;
  uint64_t enableOrder_ = 0;
};

}  // namespace engine::ui
