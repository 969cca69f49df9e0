// ExtensionsTransform: hierarchy helpers for transforms.
#pragma once

#include <cstdint>

#include "engine/core/transform.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsTransform {
 public:
  /// The number of ancestors (0 for a root).
  static int32_t GetNestingDepth(const engine::Transform& self) {
    int32_t depth = 0;
    for (const engine::Transform* t = self.parent(); t; t = t->parent())
      ++depth;
    return depth;
  }
};

}  // namespace Tolvenex::Helpers::Extensions
