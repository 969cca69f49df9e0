// NestedLayoutsRebuilder: rebuilds the automatic layouts of its object and its active children
// deepest first whenever it is enabled, so that a parent layout sees its children's final sizes.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_behaviour.h"

namespace Utils {

class NestedLayoutsRebuilder : public engine::ui::UIBehaviour {
  ENGINE_TYPE(NestedLayoutsRebuilder, engine::ui::UIBehaviour)

 public:
  /// Deepest first; equal depths in hierarchy order.
  std::vector<engine::Ref<engine::ui::LayoutGroup>> layouts;

  void UpdateLayouts();
  void Rebuild();
  void OnEnable() override;
};

}  // namespace Utils
