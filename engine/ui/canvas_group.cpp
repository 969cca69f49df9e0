/*
 * Combines the groups from an object upwards on demand, with no cached result. Setters store a
 * changed value and then notify the enabled behaviours on the object and below it, which can ask
 * again through the static queries. Those queries share one upward walk and differ only in how
 * they combine the values.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(engine::ui::CanvasGroup, "Engine.UI.CanvasGroup")

namespace engine::ui {

namespace {

void Notify(GameObject& object) {
  // An inactive object ends the descent, since nothing below it can be active.
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components())
    if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled())
      b->OnCanvasGroupChanged();
  for (const auto& child : object.children())
    Notify(*child);
}

/// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      visit(*g);
      // The stop takes effect after the whole object is visited, so other groups beside the
      // ignoring one still count, whatever their component order.
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::NotifySubtree() {
  Notify(gameObject());
}

void CanvasGroup::SetAlpha(float value) {
  // Setting the same value skips the walk through the whole subtree.
  if (alpha_ == value) return;
  alpha_ = value;
  NotifySubtree();
}

void CanvasGroup::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  NotifySubtree();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
  if (blocksRaycasts_ == value) return;
  blocksRaycasts_ = value;
  NotifySubtree();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
  if (ignoreParentGroups_ == value) return;
  ignoreParentGroups_ = value;
  NotifySubtree();
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
  // With no group the result is 1. Groups of 0.5 on the object and 0.5 on its parent give 0.25, or
  // 0.5 if the object's group ignores its parents.
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
  return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts(); });
  return blocks;
}

}  // namespace engine::ui
