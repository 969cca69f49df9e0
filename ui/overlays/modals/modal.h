// Modal<T>: a window made from a template (CanvasMultiton<T>). Created, it goes on top of the
// modal stack and raises T's OnShow; destroyed, it leaves the stack and raises T's OnHide.
// Hide() runs OnWillHide, then either hands the destruction to TryHideAnimated (a hide
// animation) or destroys the window at once. A Hide() while a hide is already under way (the
// hide animation playing, the destruction scheduled) does nothing, so OnWillHide runs once per
// actual hide; a TryHideAnimated that answers true without beginning a hide (a window holding
// itself back) leaves a later Hide() free to hide.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "ui/overlays/modals/canvas_multiton.h"
#include "ui/overlays/modals/modals.h"

namespace UI::Modals {

template <class T>
class Modal : public Common::UI::CanvasMultiton<T> {
 public:
  /// Raised when a window of type T is created, with it.
  inline static engine::TypedEvent<T*> OnShow;
  /// Raised when a window of type T is destroyed, with it.
  inline static engine::TypedEvent<T*> OnHide;

  /// The canvas group whose blocks-raycasts flag decides whether the window can be touched.
  engine::Ref<engine::ui::CanvasGroup> modalGroup;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("modalGroup", modalGroup);
  }

  /// `modalGroup` while it lives, else the window's own group (then kept in `modalGroup`).
  engine::ui::CanvasGroup* Group() {
    if (engine::ui::CanvasGroup* held = modalGroup.Get()) return held;
    modalGroup = this->gameObject().template GetComponent<engine::ui::CanvasGroup>();
    return modalGroup.Get();
  }
  /// True without a group.
  bool IsInteractable() {
    engine::ui::CanvasGroup* group = Group();
    return !group || group->blocksRaycasts();
  }
  void SetIsInteractable(bool value) {
    engine::ui::CanvasGroup* group = Group();
    if (!group) {
      engine::Log::Warning(this->gameObject().name() +
                           " has no canvas group to control its interactability");
      return;
    }
    group->SetBlocksRaycasts(value);
  }

  void RiseUp() { Modals::Push(this->Canvas()); }
  void PlaceFirst() { Modals::InsertAsFirst(this->Canvas()); }

  void Hide() {
    if (hideUnderWay_ || this->IsDestroyed() || this->gameObject().IsDestroyed()) return;
    OnWillHide();
    if (TryHideAnimated()) {
      SetIsInteractable(false);
      return;
    }
    hideUnderWay_ = true;
    engine::Object::Destroy(&this->gameObject());
  }

  /// Whether a hide has begun (its animation runs or the destruction is scheduled).
  bool IsHiding() const { return hideUnderWay_; }

  void Awake() override {
    this->TakeCanvas();
    RiseUp();
    OnShow.Invoke(static_cast<T*>(this));
  }
  void OnDestroy() override {
    Modals::Pop(this->Canvas());
    OnHide.Invoke(static_cast<T*>(this));
  }

 protected:
  /// True when the window hides by itself (the destruction follows later); false destroys it.
  virtual bool TryHideAnimated() { return false; }
  virtual void OnWillHide() {}
  /// For a TryHideAnimated that has begun the hide.
  void MarkHideUnderWay() { hideUnderWay_ = true; }

 private:
  bool hideUnderWay_ = false;
};

}  // namespace UI::Modals
