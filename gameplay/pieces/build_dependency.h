// BuildDependency: beside a piece, the pieces it rests on (`dependOn`, content) and, filled at
// run time, the pieces that rest on it (`dependencyOf`). It answers whether the piece's
// prerequisites are built and enumerates everything that depends on a set of pieces, each
// once. Prerequisites that form a cycle count as not satisfied.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "gameplay/pieces/buildable.h"

namespace Gameplay {

class BuildDependency : public engine::Behaviour {
  ENGINE_TYPE(BuildDependency, engine::Behaviour)
 public:
  class DependencyEnumerator;

  std::vector<engine::Ref<BuildDependency>> dependOn;
  /// Set in content for a piece that counts as built whatever its steps.
  bool isSatisfying = false;

  template <class V>
  void Fields(V& v) {
    v("dependOn", dependOn);
    v("isSatisfying", isSatisfying);
  }

  void Awake() override;

  const std::vector<engine::Ref<BuildDependency>>& DependOn() const { return dependOn; }
  const std::vector<engine::Ref<BuildDependency>>& DependecyOf() const { return dependencyOf; }
  Gameplay::Buildable* Buildable() const { return buildable.Get(); }
  void SetBuildable(Gameplay::Buildable* value) {
    buildable = engine::Ref<Gameplay::Buildable>(value);
  }

  /// Every prerequisite is satisfying (true for none); a true answer is kept.
  bool IsSatisfied();
  /// Counts as built for the pieces that need it: preset, or complete with its prerequisites.
  bool IsSatisfying();

  void AddDependOn(BuildDependency* dependency);
  void ClearDependOn();
  void SetDependencyOf(BuildDependency* dependency);
  void UnsetDependecyOf(BuildDependency* dependency);

  /// This piece and everything that depends on it, this piece first.
  DependencyEnumerator GetEnumerator();
  /// The roots and everything that depends on them: the last root first, then each node's
  /// dependants in reverse order.
  static DependencyEnumerator GetEnumerator(std::span<BuildDependency* const> roots);

 private:
  std::vector<engine::Ref<BuildDependency>> dependencyOf;
  engine::Ref<Gameplay::Buildable> buildable;
  bool isSatisfied = false;
  /// On the chain of prerequisites being evaluated: meeting it again closes a cycle.
  bool evaluating = false;
};

/// Depth first over dependants, each node once.
class BuildDependency::DependencyEnumerator {
 public:
  explicit DependencyEnumerator(std::vector<engine::Ref<BuildDependency>> roots);

  BuildDependency* Current() const { return current.Get(); }
  bool MoveNext();
  void Reset();
  void Dispose() {}

 private:
  std::unordered_set<engine::ObjectId> restSet;
  std::vector<engine::Ref<BuildDependency>> rest;
  std::vector<engine::Ref<BuildDependency>> roots;
  engine::Ref<BuildDependency> current;
};

}  // namespace Gameplay
