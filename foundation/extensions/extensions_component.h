// ExtensionsComponent: grows a list of UI items from one laid-out example. The caller keeps the
// list of found items in a field; the first call fills it from the hierarchy, and indices past
// its end are filled with new clones placed under the first item's parent. The engine clones
// templates, not live objects, so the clones are built from `itemTemplate`, the example's
// template, rather than copied from the first item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "foundation/extensions/extensions_template.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsComponent {
 public:
  /// The item at `index`: fills `cachedChildren` on first use with every T on active objects
  /// of `self` and its descendants (self first, hierarchy order), then clones until the index
  /// exists. Null for a negative index, an empty list, a destroyed entry or a failed clone.
  template <class T>
  static T* GetChildOrClone(const engine::Component& self, int32_t index,
                            std::optional<std::vector<engine::Ref<T>>>& cachedChildren,
                            const engine::Template& itemTemplate) {
    if (!cachedChildren) {
      cachedChildren.emplace();
      for (T* found : self.gameObject().GetComponentsInChildren<T>())
        cachedChildren->emplace_back(found);
    }
    std::vector<engine::Ref<T>>& children = *cachedChildren;
    if (index < 0 || children.empty()) return nullptr;
    const size_t wanted = static_cast<size_t>(index);
    if (wanted < children.size()) return children[wanted].Get();
    T* first = children.front().Get();
    if (!first) return nullptr;
    engine::Transform* parent = first->transform().parent();
    while (children.size() <= wanted) {
      T* clone = Clone<T>(itemTemplate, parent);
      if (!clone) return nullptr;
      children.emplace_back(clone);
    }
    return children.back().Get();
  }

 private:
  template <class T>
  static T* Clone(const engine::Template& itemTemplate, engine::Transform* parent) {
    if (!ExtensionsTemplate::RootHas(itemTemplate, T::StaticType())) {
      engine::Log::Error("Template '" + ExtensionsTemplate::Label(itemTemplate) + "' has no " +
                         T::StaticType().fullName + " on its root to clone.");
      return nullptr;
    }
    return engine::Instantiate<T>(itemTemplate, parent);
  }
};

}  // namespace Tolvenex::Helpers::Extensions
