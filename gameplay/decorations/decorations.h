// Decorations: the root of a building's decorations template, holding its decorations in index
// order (index i is bit i of the building's saved decoration bits). Created under the building
// when the building shows its saved steps; it shows the owned decorations at once and a newly
// bought one with its animation. Empty entries are skipped everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "gameplay/decorations/decoration.h"

namespace Gameplay {
class Building;
}

namespace Gameplay::Decorations {

class Decorations : public engine::Behaviour {
  ENGINE_TYPE(Decorations, engine::Behaviour)
 public:
  std::vector<engine::Ref<Decoration>> decorations;

  template <class V>
  void Fields(V& v) {
    v("decorations", decorations);
  }

  /// Hides every decoration, follows the building's decoration count, shows the owned ones.
  void Init(Gameplay::Building* building);
  /// Shows the owned decorations and hides the others.
  void UpdateVisibility(bool animated);

  int32_t Count() const { return static_cast<int32_t>(decorations.size()); }
  /// Decorations of rarity Common.
  int32_t BasicDecorCount() const;
  /// Every other decoration.
  int32_t SpecificDecorCount() const;
  /// Null for an empty entry or an index out of range.
  Decoration* operator[](int32_t index) const;
  Gameplay::Building* GetBuilding() const;

 private:
  engine::Ref<Gameplay::Building> building_;
};

}  // namespace Gameplay::Decorations
