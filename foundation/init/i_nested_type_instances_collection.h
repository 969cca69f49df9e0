// INestedTypeInstancesCollection<NestedType>: an owner that gathers the strategy objects it
// holds in its own fields (see NestedTypesCollectionExtension). The owner decides how it keeps
// them: in order, by source or by version.
#pragma once

#include <vector>

namespace Common {

template <class NestedType>
class INestedTypeInstancesCollection {
 public:
  virtual ~INestedTypeInstancesCollection() = default;
  /// The gathered instances, as the owner keeps them. The owner keeps them alive.
  virtual std::vector<NestedType*> Collection() const = 0;
  /// Called once per field of the nested type, in declaration order; null for an empty field.
  virtual void AddNestedTypeInstance(NestedType* instance) = 0;
};

}  // namespace Common
