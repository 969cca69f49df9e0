/*
 * Shared machinery for layout groups: it gathers the children to lay out, holds the totals per
 * axis and turns alignment and padding into positions. The horizontal input pass collects the
 * children and records their signature. CheckChildrenChanged later compares that signature with
 * the current children of each enabled group and queues a rebuild where they differ.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::LayoutGroup, "Engine.UI.LayoutGroup")

namespace engine::ui {

namespace {
// The list lives in an engine service, so each engine has its own set of enabled groups.
struct Groups {
  std::vector<Ref<LayoutGroup>> enabled;
};
Groups& EnabledGroups() {
  return Engine::Current()->Service<Groups>([] { return std::make_shared<Groups>(); });
}

// One active ignorer is enough to leave the object out. A disabled one has no say, while an
// ignorer that is not a Behaviour always counts.
bool IgnoresLayout(const GameObject& go) {
  for (const auto& c : go.components())
    if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get());
          (!b || b->isActiveAndEnabled()) && i->ignoreLayout())
        return true;
  return false;
}
}  // namespace

void LayoutGroup::SetPadding(const RectOffset& value) {
  padding_ = value;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
  SetProperty(childAlignment_, value);
}

// Must run before rectChildren() is used in a rebuild, as it replaces the raw pointers kept from
// the previous one.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (const auto& child : gameObject().children()) {
    if (!child->activeInHierarchy() || IgnoresLayout(*child)) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) rectChildren_.push_back(rt);
  }
  lastChildren_ = ChildSignature();
}

// Ids are kept in child order, so reordering changes the signature as well as adding, removing,
// hiding or ignoring a child.
std::vector<uint64_t> LayoutGroup::ChildSignature() const {
  std::vector<uint64_t> ids;
  for (const auto& child : gameObject().children())
    if (child->activeInHierarchy() && !IgnoresLayout(*child)) ids.push_back(child->id().Value());
  return ids;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Gives 0, 0.5 or 1 from the enum's row and column. MiddleRight is 5: 5 % 3 = 2 gives 1
// horizontally, 5 / 3 = 1 gives 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// With width 200, padding 10 left and 20 right, and content 100, the surplus is 70; centred
// content starts at 10 + 35 = 45. Content that is too large makes the surplus negative, so centred
// or far-edge alignment moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required =
      requiredSpaceWithoutPadding +
      static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const Rect r = rect().rect();
  const float available = axis == 0 ? r.width : r.height;
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
         surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::OnEnable() {
  EnabledGroups().enabled.emplace_back(*this);
  SetDirty();
}

void LayoutGroup::OnDisable() {
  // Also drops entries whose group no longer exists.
  std::erase_if(EnabledGroups().enabled,
                [&](const Ref<LayoutGroup>& r) { return !r || r.Get() == this; });
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::CheckChildrenChanged() {
  if (!Engine::Current()) return;
  // Iterates over a copy, so a group enabled or disabled meanwhile cannot invalidate the loop. The
  // signature is not updated here, so a group is marked again on each call until a rebuild
  // recalculates it.
  const std::vector<Ref<LayoutGroup>> groups = EnabledGroups().enabled;
  for (const auto& r : groups)
    if (LayoutGroup* g = r.Get();
        g && g->isActiveAndEnabled() && g->ChildSignature() != g->lastChildren_)
      g->SetDirty();
}

}  // namespace engine::ui
