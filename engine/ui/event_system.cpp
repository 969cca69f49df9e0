/*
 * Turns each pointer's state for the frame into calls on UI handlers. Process goes through the
 * pointers; for each one, ProcessPointer raycasts to find the object under it, then runs the
 * press, the release or the hover and drag steps, and scroll last. These steps communicate through
 * the PointerEventData kept per pointer id in pointers_: a press records its targets there, and
 * later frames read them to decide on click, drag and drop. Enabled systems are listed per engine,
 * and the first live one is the current one.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic_raycaster.h"

ENGINE_REGISTER_TYPE(engine::ui::EventSystem, "Engine.UI.EventSystem")

namespace engine::ui {

namespace {

struct EventSystems {
  std::vector<Ref<EventSystem>> enabled;
};

EventSystems& Systems() {
  return Engine::Current()->Service<EventSystems>([] { return std::make_shared<EventSystems>(); });
}

/// Two presses on one object within this many seconds count as one multiple click.
constexpr double kMultiClickSeconds = 0.3;

// Wraps the callable in a std::function explicitly, because template deduction would not convert a
// lambda to the parameter type of Execute. A null target is allowed and yields false.
template <class T, class F>
bool Send(GameObject* target, F&& call) {
  return ExecuteEvents::Execute<T>(target, std::function<void(T&)>(call));
}

// Like Send, but climbs from the target to the first object that handles T and returns that
// object, or null.
template <class T, class F>
GameObject* SendUp(GameObject* target, F&& call) {
  return ExecuteEvents::ExecuteHierarchy<T>(target, std::function<void(T&)>(call));
}

}  // namespace

// Systems are listed in the order they were enabled, so when the first is disabled the next one
// takes over.
EventSystem* EventSystem::current() {
  if (!Engine::Current()) return nullptr;
  for (const auto& r : Systems().enabled)
    if (EventSystem* s = r.Get()) return s;
  return nullptr;
}

void EventSystem::OnEnable() {
  Systems().enabled.emplace_back(*this);
}

void EventSystem::OnDisable() {
  // Entries whose system is already destroyed are swept out along with this one.
  std::erase_if(Systems().enabled,
                [&](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
  // What was pressed or hovered gets no further events from this system.
  pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) return;  // a select handler selecting again would recurse
  if (selected_.Get() == selected) return;
  selecting_ = true;
  // Deselect handlers run while selected_ still holds the old object; select handlers already see
  // the new one. Either may be null, in which case that call does nothing.
  BaseEventData data;
  Send<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
  selected_ = selected;
  Send<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
  results.clear();
  // The position in draw order becomes canvasIndex, which settles ties between canvases with equal
  // sorting order.
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  for (size_t i = 0; i < canvases.size(); ++i) {
    auto* raycaster = canvases[i]->gameObject().GetComponent<GraphicRaycaster>();
    if (!raycaster || !raycaster->isActiveAndEnabled()) continue;
    // Raycast appends to the shared list, so only the entries from this index on belong to this
    // canvas.
    const size_t first = results.size();
    raycaster->Raycast(eventData.position, results);
    for (size_t k = first; k < results.size(); ++k)
      results[k].canvasIndex = static_cast<int>(i);
  }
  // Topmost first, so the front entry is what the pointer hits. With (order, canvas, depth), the
  // hits (0, 1, 9), (5, 0, 2) and (5, 0, 7) sort to (5, 0, 7), (5, 0, 2), (0, 1, 9). Full ties
  // keep the order in which they were found.
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) {
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
                     if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
                     return a.depth > b.depth;
                   });
  for (size_t k = 0; k < results.size(); ++k)
    results[k].index = static_cast<int>(k);
}

// False for a pointer id that has no state, and also when the hovered object has been destroyed.
bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter.Get() != nullptr;
}

PointerEventData* EventSystem::GetPointerData(int32_t pointerId) {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
  // A copy: handlers may feed input or disable this system.
  const std::vector<Pointer> pointers(Input::pointers().begin(), Input::pointers().end());
  // A handler may destroy this system, so the reference is tested before each pointer, ahead of
  // any member access.
  const Ref<EventSystem> self(*this);
  for (const Pointer& p : pointers) {
    if (!self || !isActiveAndEnabled()) return;
    ProcessPointer(p);
  }
}

void EventSystem::ProcessPointer(const Pointer& pointer) {
  // Must be read before the subscript below, which creates the entry.
  const bool known = pointers_.count(pointer.pointerId) > 0;
  PointerEventData& data = pointers_[pointer.pointerId];
  if (!known) data.pointerId = pointer.pointerId;
  data.Reset();
  data.button = PointerButton::Left;
  data.position = pointer.position;
  data.delta = pointer.delta;
  data.scrollDelta = pointer.scrollDelta;
  std::vector<RaycastResult> hits;
  RaycastAll(data, hits);
  // With no hit the result is a default one rather than last frame's, so the steps below do not
  // act on an old target.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

  const bool pressed = pointer.WasPressed(PointerButton::Left);
  const bool released = pointer.WasReleased(PointerButton::Left);
  // A press and a release can fall in one frame; the press goes first so that the release finds
  // its targets. Drag is handled only in the branch without a release.
  if (pressed) ProcessPress(data);
  if (released) {
    ProcessRelease(data, pointer.isTouch());
  } else {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag(data);
  }
  if (data.IsScrolling())
    SendUp<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                           [&](IScrollHandler& h) { h.OnScroll(data); });
  // A lifted finger is gone; its id may come back as a new touch.
  if (pointer.isTouch() && released && !pointer.IsHeld()) pointers_.erase(pointer.pointerId);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* pressed) {
  // Climbs to the nearest select handler, so pressing a child of the selected object keeps the
  // selection, while pressing empty space clears it.
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(pressed);
  if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& data) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.dragging = false;
  // Set back to true before the initialize-potential-drag call below, so a handler that wants
  // dragging to start without the threshold can clear it for this press.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(over);
  // Brings the hover up to date first, so an object gets its enter before its down.
  if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);

  GameObject* press =
      SendUp<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Without a down handler, the nearest click handler becomes the pressed object, so that a
  // release over it can still click.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  const double now = Time::unscaledTime();
  if (press && press == data.pointerPress.Get() && now - data.clickTime < kMultiClickSeconds)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = press;
  data.rawPointerPress = over;
  // Only looked up here; begin drag waits until ProcessDrag sees enough movement.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  Send<IInitializePotentialDragHandler>(
      data.pointerDrag.Get(),
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, bool isTouch) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  Send<IPointerUpHandler>(data.pointerPress.Get(),
                          [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The click handler is looked up from what is under the pointer now and must be the pressed
  // object. Pressing a button's label and releasing on its icon clicks when both lead up to the
  // same button; releasing elsewhere does not.
  GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (data.eligibleForClick && data.pointerPress.Get() && data.pointerPress.Get() == clickTarget)
    Send<IPointerClickHandler>(clickTarget,
                               [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  // Drop goes to what is under the pointer, end drag to the dragged object. Drop runs first, while
  // pointerDrag still names what was dragged.
  if (data.pointerDrag.Get() && data.dragging)
    SendUp<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
  data.eligibleForClick = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  if (data.pointerDrag.Get() && data.dragging)
    Send<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A lifted finger hovers nothing; the mouse goes on hovering what is under it.
  HandlePointerExitAndEnter(data, isTouch ? nullptr : over);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold_);
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and starts the drag, while (6, 7) gives 85 and does not.
    const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
    if (!data.useDragThreshold || far) {
      Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      // Set after the call, so begin-drag handlers still see dragging as false. The first drag
      // event follows in the same frame.
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // The pressed object loses the press when another one takes the drag.
  if (data.pointerPress.Get() != drag) {
    // Happens once per drag: with pointerPress cleared below, later frames send this to null,
    // which does nothing. Clearing eligibleForClick keeps the release from clicking.
    Send<IPointerUpHandler>(data.pointerPress.Get(),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  Send<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  if (!newEnter || !data.pointerEnter.Get()) {
    // Walks a copy, as data.hovered is emptied before the handlers run. This branch also serves a
    // hovered object that was destroyed: its ancestors are still listed and get their exit here.
    const std::vector<Ref<GameObject>> hovered = data.hovered;
    data.hovered.clear();
    for (const auto& h : hovered)
      Send<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& e) { e.OnPointerExit(data); });
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  GameObject* old = data.pointerEnter.Get();
  if (old == newEnter) return;
  // The nearest object above both keeps its hover.
  GameObject* common = nullptr;
  // Climbs from the old object and takes the first ancestor that is also above, or is, the new
  // one. Moving from C in A/B/C to D in A/D finds A: C and B get exit, D gets enter, and A gets
  // neither. With no shared ancestor, both loops below run up to the root.
  for (GameObject* a = old; a && !common; a = a->parent())
    for (GameObject* b = newEnter; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  for (GameObject* t = old; t && t != common; t = t->parent()) {
    Send<IPointerExitHandler>(t, [&](IPointerExitHandler& e) { e.OnPointerExit(data); });
    std::erase_if(data.hovered, [&](const Ref<GameObject>& r) { return !r || r.Get() == t; });
  }
  data.pointerEnter = newEnter;
  // Enters from the innermost object outward and records each one, so that a later exit knows whom
  // to tell.
  for (GameObject* t = newEnter; t && t != common; t = t->parent()) {
    Send<IPointerEnterHandler>(t, [&](IPointerEnterHandler& e) { e.OnPointerEnter(data); });
    data.hovered.emplace_back(*t);
  }
}

}  // namespace engine::ui
