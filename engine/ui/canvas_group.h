// CanvasGroup: alpha, interactable and raycast blocking for an object and its descendants.
// Groups multiply their alpha down the hierarchy and any non-interactable or non-blocking group
// wins, up to a group that ignores its parents. Changes notify the UI behaviours below it.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public UIBehaviour {
  ENGINE_TYPE(CanvasGroup, UIBehaviour)

 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float value);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value);
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value);

  /// The product of the enabled groups' alpha on `object` and above it.
  static float GroupAlpha(const GameObject& object);
  /// False when an enabled group on `object` or above it is not interactable.
  static bool GroupsAllowInteraction(const GameObject& object);
  /// False when an enabled group on `object` or above it does not block raycasts.
  static bool GroupsBlockRaycasts(const GameObject& object);

  void OnEnable() override { NotifySubtree(); }
  /// A clip wrote the fields directly (a fade of `alpha`): the subtree hears it as from a setter.
  void OnDidApplyAnimationProperties() { NotifySubtree(); }
  static void Describe(TypeBuilder<CanvasGroup>& t) {
    t.Method("OnDidApplyAnimationProperties", &CanvasGroup::OnDidApplyAnimationProperties);
  }
  void OnDisable() override { NotifySubtree(); }

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha_);
    v("interactable", interactable_);
    v("blocksRaycasts", blocksRaycasts_);
    v("ignoreParentGroups", ignoreParentGroups_);
  }

 private:
  void NotifySubtree();

  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
