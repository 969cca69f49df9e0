/*
 * Finds which rect a layout change must be rebuilt from, and runs the rebuild as recursive passes
 * over that subtree. Input passes go from children to parents, and layout passes from parents to
 * children. Inactive objects end the recursion, so nothing below them is measured or placed.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_queue_private.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// Components that are not Behaviours have no enabled state and count as enabled.
bool Enabled(const Component& c) {
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !b || b->isActiveAndEnabled();
}

template <class I>
bool HasEnabled(const GameObject& object) {
  for (const auto& c : object.components())
    if (dynamic_cast<I*>(c.get()) && Enabled(*c)) return true;
  return false;
}

void CalculateInputs(RectTransform& rt, bool horizontal) {
  GameObject& go = rt.gameObject();
  if (!go.activeInHierarchy()) return;
  // Children first: a group's input reads its children's.
  for (const auto& child : go.children())
    if (auto* c = child->GetComponent<RectTransform>()) CalculateInputs(*c, horizontal);
  for (const auto& c : go.components())
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && Enabled(*c)) {
      if (horizontal)
        e->CalculateLayoutInputHorizontal();
      else
        e->CalculateLayoutInputVertical();
    }
}

void SetLayouts(RectTransform& rt, bool horizontal) {
  GameObject& go = rt.gameObject();
  if (!go.activeInHierarchy()) return;
  auto apply = [&](ILayoutController& controller) {
    if (horizontal)
      controller.SetLayoutHorizontal();
    else
      controller.SetLayoutVertical();
  };
  // Self controllers size the rect before its other controllers lay out its children.
  for (const auto& c : go.components())
    if (auto* s = dynamic_cast<ILayoutSelfController*>(c.get()); s && Enabled(*c)) apply(*s);
  // The self controllers are excluded here because they also derive from ILayoutController and
  // would otherwise be applied twice.
  for (const auto& c : go.components())
    if (auto* l = dynamic_cast<ILayoutController*>(c.get());
        l && !dynamic_cast<ILayoutSelfController*>(c.get()) && Enabled(*c))
      apply(*l);
  // Children come last, so their controllers work within the size the parent has just given them.
  for (const auto& child : go.children())
    if (auto* c = child->GetComponent<RectTransform>()) SetLayouts(*c, horizontal);
}

}  // namespace

// The walk stops at the first parent without an enabled group. If A and C are groups, B is not,
// and they nest as A > B > C > D, marking D queues C and leaves A alone.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  RectTransform* root = &rect;
  while (RectTransform* parent = root->parentRect()) {
    if (!HasEnabled<ILayoutGroup>(parent->gameObject())) break;
    root = parent;
  }
  // No parent group took the rect in and it has no enabled controller of its own, so a rebuild
  // from here would have nothing to size the rect with.
  if (root == &rect && !HasEnabled<ILayoutController>(rect.gameObject())) return;
  QueueLayoutRoot(*root);
}

// The order matters: widths are final before vertical inputs are calculated, so a height that
// depends on width, such as that of wrapped text, is measured against the new width.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  CalculateInputs(layoutRoot, true);
  SetLayouts(layoutRoot, true);
  CalculateInputs(layoutRoot, false);
  SetLayouts(layoutRoot, false);
}

}  // namespace engine::ui
