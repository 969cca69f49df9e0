#include "ui/hud/widgets/nested_layouts_rebuilder.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(Utils::NestedLayoutsRebuilder, "Utils.NestedLayoutsRebuilder")

namespace Utils {

namespace {

int Depth(const engine::GameObject& object) {
  int depth = 0;
  for (const engine::GameObject* o = object.parent(); o; o = o->parent())
    ++depth;
  return depth;
}

}  // namespace

void NestedLayoutsRebuilder::UpdateLayouts() {
  std::vector<engine::ui::LayoutGroup*> found =
      gameObject().GetComponentsInChildren<engine::ui::LayoutGroup>();
  std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) {
    return Depth(a->gameObject()) > Depth(b->gameObject());
  });
  layouts.clear();
  for (engine::ui::LayoutGroup* l : found)
    layouts.emplace_back(l);
}

void NestedLayoutsRebuilder::Rebuild() {
  for (const engine::Ref<engine::ui::LayoutGroup>& layout : layouts)
    if (engine::ui::LayoutGroup* l = layout.Get())
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*l->rectTransform());
}

void NestedLayoutsRebuilder::OnEnable() {
  UpdateLayouts();
  Rebuild();
}

}  // namespace Utils
