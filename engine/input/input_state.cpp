/*
 * Turns raw input calls into a view that stays fixed for a frame. Feeding calls only append to a
 * queue; readers call Sync first, and the first read in a frame resets the per-frame state and
 * applies the entries that are due, in arrival order. Entries from frames nobody read still change
 * held state and positions, but leave no presses, events or text. pointers_ and frameStart_ run in
 * parallel, so an insert or erase in one must be matched in the other. Returned spans, pointers
 * and references look into live members, so they must not be kept past the frame.
 */
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {
namespace {

// An out-of-range key, negative ones included, lands in slot 0. Apply clears that slot after each
// entry, so such a key always reads as up.
size_t Index(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
}

}  // namespace

void InputState::PointerDown(int32_t pointerId, Vector2 position, PointerButton button) {
  EnqueuePointer({PointerPhase::Down, pointerId, position, button, {}});
}

void InputState::PointerMove(int32_t pointerId, Vector2 position) {
  // Left is only a filler here: Apply uses the button for Down and Up alone.
  EnqueuePointer({PointerPhase::Move, pointerId, position, PointerButton::Left, {}});
}

void InputState::PointerUp(int32_t pointerId, Vector2 position, PointerButton button) {
  EnqueuePointer({PointerPhase::Up, pointerId, position, button, {}});
}

void InputState::Scroll(int32_t pointerId, Vector2 position, Vector2 delta) {
  EnqueuePointer({PointerPhase::Scroll, pointerId, position, PointerButton::Left, delta});
}

void InputState::KeyDown(KeyCode key) {
  Queued q;
  q.kind = Queued::Kind::KeyDown;
  q.key = key;
  Enqueue(std::move(q));
}

void InputState::KeyUp(KeyCode key) {
  Queued q;
  q.kind = Queued::Kind::KeyUp;
  q.key = key;
  Enqueue(std::move(q));
}

void InputState::Text(std::string_view utf8) {
  Queued q;
  q.kind = Queued::Kind::Text;
  q.text = std::string(utf8);
  Enqueue(std::move(q));
}

void InputState::ReleaseAll() {
  Queued q;
  q.kind = Queued::Kind::ReleaseAll;
  Enqueue(std::move(q));
}

void InputState::EnqueuePointer(const PointerEvent& event) {
  Queued q;
  q.kind = Queued::Kind::Pointer;
  q.pointer = event;
  Enqueue(std::move(q));
}

void InputState::Enqueue(Queued queued) {
  // The frame being run (or the last one run) has already been seen; this is the next one's.
  queued.frame = engine_.time().frameCount + 1;
  // Appending keeps the queue ordered by frame as long as frameCount never goes back; Sync relies
  // on that to take a prefix.
  queue_.push_back(std::move(queued));
}

void InputState::Sync() {
  const int64_t frame = engine_.time().frameCount;
  if (frame == syncedFrame_) return;
  syncedFrame_ = frame;
  events_.clear();
  down_ = {};
  up_ = {};
  text_.clear();
  // Touches lifted in the previous frame are gone now; the mouse stays.
  for (size_t i = pointers_.size(); i-- > 0;) {
    Pointer& p = pointers_[i];
    // A lifted touch outlives its release by one Sync, so readers get to see the released bit.
    // Walking from the back means an erase shifts only entries already handled.
    if (p.isTouch() && p.held == 0) {
      pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
      frameStart_.erase(frameStart_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    p.pressed = p.released = 0;
    p.delta = p.scrollDelta = Vector2{};
    frameStart_[i] = p.position;
  }
  size_t applied = 0;
  // If frame 5 was the last one synced and this is frame 8, entries stamped 6 and 7 are applied as
  // past ones, those stamped 8 count as this frame's, and those stamped 9 stay queued.
  for (; applied < queue_.size() && queue_[applied].frame <= frame; ++applied)
    Apply(queue_[applied], queue_[applied].frame == frame);
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  // A touch that came and went in frames nobody looked at leaves nothing behind.
  for (size_t i = pointers_.size(); i-- > 0;) {
    const Pointer& p = pointers_[i];
    // A touch that went down and up within this frame still has its pressed and released bits, so
    // it is kept.
    if (p.isTouch() && (p.held | p.pressed | p.released) == 0) {
      pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
      frameStart_.erase(frameStart_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Taken from end positions, so it spans skipped frames too: x = 10 at the last Sync, then moves
  // to 14 and 20, gives 10.
  for (size_t i = 0; i < pointers_.size(); ++i)
    pointers_[i].delta = pointers_[i].position - frameStart_[i];
}

Pointer& InputState::PointerFor(int32_t pointerId) {
  for (Pointer& p : pointers_)
    if (p.pointerId == pointerId) return p;
  // May reallocate pointers_, so earlier references into it die. The caller has to add the
  // matching frameStart_ entry.
  Pointer& p = pointers_.emplace_back();
  p.pointerId = pointerId;
  return p;
}

void InputState::Apply(const Queued& q, bool thisFrame) {
  switch (q.kind) {
    case Queued::Kind::Pointer: {
      const size_t before = pointers_.size();
      Pointer& p = PointerFor(q.pointer.pointerId);
      // A pointer first seen now starts where it appears: no jump from the origin.
      if (pointers_.size() != before) frameStart_.push_back(q.pointer.position);
      p.position = q.pointer.position;
      const uint32_t bit = Pointer::Bit(q.pointer.button);
      if (q.pointer.phase == PointerPhase::Down) {
        p.held |= bit;
        if (thisFrame) p.pressed |= bit;
      } else if (q.pointer.phase == PointerPhase::Up) {
        p.held &= ~bit;
        if (thisFrame) p.released |= bit;
      } else if (q.pointer.phase == PointerPhase::Scroll && thisFrame) {
        // Wheel steps add up within a frame, whereas position keeps just the latest value.
        p.scrollDelta = p.scrollDelta + q.pointer.scrollDelta;
      }
      if (thisFrame) events_.push_back(q.pointer);
      break;
    }
    case Queued::Kind::KeyDown:
      held_[Index(q.key)] = true;
      if (thisFrame) down_[Index(q.key)] = true;
      break;
    case Queued::Kind::KeyUp:
      held_[Index(q.key)] = false;
      if (thisFrame) up_[Index(q.key)] = true;
      break;
    case Queued::Kind::Text:
      if (thisFrame) text_ += q.text;
      break;
    case Queued::Kind::ReleaseAll:
      // Releases must be recorded before held_ is cleared, as held_ is what tells which keys were
      // down.
      for (size_t k = 0; k < held_.size(); ++k)
        if (held_[k] && thisFrame) up_[k] = true;
      held_ = {};
      for (Pointer& p : pointers_) {
        for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
          if (p.IsHeld(b) && thisFrame) {
            p.released |= Pointer::Bit(b);
            // Each held button gets its own Up event at the last known position, so code that
            // follows events sees the press end.
            events_.push_back({PointerPhase::Up, p.pointerId, p.position, b, {}});
          }
        p.held = 0;
      }
      break;
  }
  held_[0] = down_[0] = up_[0] = false;  // KeyCode::None is never a key
}

std::span<const PointerEvent> InputState::pointerEvents() {
  Sync();
  return events_;
}

std::span<const Pointer> InputState::pointers() {
  Sync();
  return pointers_;
}

const Pointer* InputState::FindPointer(int32_t pointerId) {
  Sync();
  for (const Pointer& p : pointers_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

bool InputState::GetKey(KeyCode key) {
  Sync();
  return held_[Index(key)];
}

bool InputState::GetKeyDown(KeyCode key) {
  Sync();
  return down_[Index(key)];
}

// Can be true together with GetKeyDown when a key went down and up within one frame; GetKey is
// then false.
bool InputState::GetKeyUp(KeyCode key) {
  Sync();
  return up_[Index(key)];
}

const std::string& InputState::inputString() {
  Sync();
  return text_;
}

}  // namespace engine
