// UIBehaviour: the base of the UI's behaviours. The UI calls these hooks when something the
// behaviour's layout or drawing depends on changed; they run on the main thread at once.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace engine::ui {

class RectTransform;

class UIBehaviour : public Behaviour {
  ENGINE_TYPE(UIBehaviour, Behaviour)

 public:
  /// The object's rect transform (null when it has none).
  RectTransform* rectTransform() const;

  /// The object's rect changed size (or was first computed).
  virtual void OnRectTransformDimensionsChange() {}
  /// A canvas group above (or on) the object changed alpha, interactable or blocking.
  virtual void OnCanvasGroupChanged() {}
  /// The canvas the object belongs to may have changed (canvas enabled, disabled, reparented).
  virtual void OnCanvasHierarchyChanged() {}
  /// The object was moved under another parent through RectTransform::SetParent.
  virtual void OnTransformParentChanged() {}

  /// Enabled and on an object active in hierarchy.
  bool IsActive() const { return isActiveAndEnabled(); }
};

}  // namespace engine::ui
