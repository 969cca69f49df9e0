/*
 * Installs, during static initialisation, the function that buildings call to make their
 * decorations, then keeps what is shown in step with what the progress says is owned. That
 * function instantiates the template under the building and calls Init, which hides everything,
 * subscribes to count changes and applies the saved state without animation. Later changes arrive
 * through the listener and are animated.
 */
#include "gameplay/decorations/decorations.h"

#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "gameplay/world/building.h"

namespace Gameplay::Decorations {

namespace {

// Buildings make their decorations through this: a copy of the template under the building.
const bool kInstalled = [] {
  Gameplay::Building::CreateDecorations = [](Gameplay::Building& building,
                                             engine::Template& source) -> engine::Component* {
    auto* created = engine::Instantiate<Decorations>(source, &building.transform());
    if (!created) {
      engine::Log::Error("The decorations template of " + building.name() +
                         " has no Decorations on its root");
      return nullptr;
    }
    created->Init(&building);
    return created;
  };
  return true;
}();

}  // namespace

void Decorations::Init(Gameplay::Building* building) {
  building_ = engine::Ref<Gameplay::Building>(building);
  // Hiding first makes each decoration's flag agree with its look; UpdateVisibility relies on that
  // when it skips the unchanged ones.
  for (const engine::Ref<Decoration>& entry : decorations)
    if (Decoration* decoration = entry.Get()) decoration->Init(building);
  if (Data::Progress* progress = Data::Progress::Instance()) {
    // The listener looks this component up through a reference on each call and does nothing when
    // the lookup gives null.
    const engine::Ref<Decorations> self(this);
    progress->OnDecorCountChanged.AddListener(*this, [self](const std::string& name, int32_t) {
      Decorations* own = self.Get();
      Gameplay::Building* target = own ? own->GetBuilding() : nullptr;
      // The event names the building concerned, so changes to other buildings are ignored here.
      if (target && name == target->name()) own->UpdateVisibility(true);
    });
  }
  UpdateVisibility(false);
}

void Decorations::UpdateVisibility(bool animated) {
  const Data::Progress* progress = Data::Progress::Instance();
  const Gameplay::Building* building = building_.Get();
  if (!progress || !building) return;
  for (int32_t i = 0; i < Count(); ++i) {
    Decoration* decoration = decorations[static_cast<size_t>(i)].Get();
    if (!decoration) continue;
    // Ownership is asked by list position, empty entries included: with entry 1 empty, entry 2
    // still asks for index 2. Removing or reordering entries would therefore change which saved
    // decoration each one stands for.
    const bool visible = progress->IsDecorOwned(building->name(), i);
    if (visible != decoration->IsVisible()) decoration->ApplyVisibility(visible, animated);
  }
}

// With two Common entries, one LevelOwner and one empty, this gives 2, SpecificDecorCount gives 1
// and Count gives 4.
int32_t Decorations::BasicDecorCount() const {
  int32_t count = 0;
  for (const engine::Ref<Decoration>& entry : decorations)
    if (const Decoration* d = entry.Get(); d && d->Type() == Decoration::Rarity::Common) ++count;
  return count;
}

int32_t Decorations::SpecificDecorCount() const {
  int32_t count = 0;
  for (const engine::Ref<Decoration>& entry : decorations)
    if (const Decoration* d = entry.Get(); d && d->Type() != Decoration::Rarity::Common) ++count;
  return count;
}

Decoration* Decorations::operator[](int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return decorations[static_cast<size_t>(index)].Get();
}

Gameplay::Building* Decorations::GetBuilding() const {
  return building_.Get();
}

}  // namespace Gameplay::Decorations

ENGINE_REGISTER_TYPE(Gameplay::Decorations::Decorations, "Gameplay.Decorations.Decorations")
