/*
 * Links pieces into a graph of prerequisites and answers, by recursion through it, whether what a
 * piece rests on is built. `dependOn` is the authored side; Awake and AddDependOn mirror each link
 * into the other piece's `dependencyOf`, which the enumerator walks the opposite way. The two
 * lists have to change together, or queries and enumeration disagree about the graph.
 */
#include "gameplay/pieces/build_dependency.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace Gameplay {

void BuildDependency::Awake() {
  SetBuildable(gameObject().GetComponent<Gameplay::Buildable>());
  // This only appends to the prerequisite's list, so the prerequisite's own Awake need not have
  // run yet.
  for (const engine::Ref<BuildDependency>& ref : dependOn)
    if (BuildDependency* dependency = ref.Get()) dependency->SetDependencyOf(this);
}

bool BuildDependency::IsSatisfied() {
  if (isSatisfied) return true;
  if (evaluating) return false;
  // Lowered again on the single way out, hence `break` below rather than a return: left raised, it
  // would turn later answers false. With A and B complete and resting on each other, A asks B, B
  // asks A again, and that inner call returns false.
  evaluating = true;
  bool all = true;
  for (const engine::Ref<BuildDependency>& ref : dependOn) {
    BuildDependency* dependency = ref.Get();
    if (dependency && !dependency->IsSatisfying()) {
      all = false;
      break;
    }
  }
  evaluating = false;
  isSatisfied = all;
  return all;
}

bool BuildDependency::IsSatisfying() {
  if (isSatisfying) return true;
  const Gameplay::Buildable* piece = Buildable();
  // A missing Buildable or one with zero steps passes here, leaving the answer to the
  // prerequisites; 3 of 4 steps fails.
  if (piece && piece->Step() < piece->StepsCount()) return false;
  return IsSatisfied();
}

void BuildDependency::AddDependOn(BuildDependency* dependency) {
  if (!dependency) return;
  for (const engine::Ref<BuildDependency>& ref : dependOn)
    if (ref.Get() == dependency) return;
  dependOn.emplace_back(dependency);
  dependency->SetDependencyOf(this);
}

void BuildDependency::ClearDependOn() {
  for (const engine::Ref<BuildDependency>& ref : dependOn)
    if (BuildDependency* dependency = ref.Get()) dependency->UnsetDependecyOf(this);
  dependOn.clear();
}

void BuildDependency::SetDependencyOf(BuildDependency* dependency) {
  dependencyOf.emplace_back(dependency);
}

void BuildDependency::UnsetDependecyOf(BuildDependency* dependency) {
  const auto found =
      std::find_if(dependencyOf.begin(), dependencyOf.end(),
                   [dependency](const auto& ref) { return ref.Get() == dependency; });
  if (found != dependencyOf.end()) dependencyOf.erase(found);
}

BuildDependency::DependencyEnumerator BuildDependency::GetEnumerator() {
  return DependencyEnumerator({engine::Ref<BuildDependency>(this)});
}

BuildDependency::DependencyEnumerator BuildDependency::GetEnumerator(
    std::span<BuildDependency* const> roots) {
  return DependencyEnumerator(
      std::vector<engine::Ref<BuildDependency>>(roots.begin(), roots.end()));
}

BuildDependency::DependencyEnumerator::DependencyEnumerator(
    std::vector<engine::Ref<BuildDependency>> roots_)
    : roots(std::move(roots_)) {
  Reset();
}

void BuildDependency::DependencyEnumerator::Reset() {
  rest.clear();
  restSet.clear();
  current = {};
  for (const engine::Ref<BuildDependency>& root : roots) {
    if (!root) continue;
    rest.push_back(root);
    restSet.insert(root.id());
  }
}

bool BuildDependency::DependencyEnumerator::MoveNext() {
  while (!rest.empty()) {
    current = rest.back();
    rest.pop_back();
    BuildDependency* node = current.Get();
    if (!node) continue;
    for (const engine::Ref<BuildDependency>& dependant : node->DependecyOf()) {
      if (!dependant || restSet.contains(dependant.id())) continue;
      // Marked when pushed, not when popped, so a node reached by two paths is stacked once. Roots
      // A, B with C, D resting on A and D on B come out as B, D, A, C.
      restSet.insert(dependant.id());
      rest.push_back(dependant);
    }
    return true;
  }
  current = {};
  return false;
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildDependency, "Gameplay.BuildDependency")
