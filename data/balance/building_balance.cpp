/*
 * Holds the balance of one building and finds its element entries by element id. Init fills the id
 * map from the `elements` list and links each entry back to the block, so it must run again
 * whenever that list changes; until then lookups by element give the mock.
 */
#include "data/balance/building_balance.h"

#include "data/balance/balance.h"
#include "engine/core/object.h"

namespace Data::balance {

const std::shared_ptr<BuildingBalance>& BuildingBalance::Mock() {
  static const std::shared_ptr<BuildingBalance> mock = [] {
    auto made = std::make_shared<BuildingBalance>();
    made->name = "Mock";
    // Shares the Ones object, so a multiplier set on the mock reaches that object too.
    made->moneySoftIncrement = UpgradableValue::Ones();
    return made;
  }();
  return mock;
}

const std::shared_ptr<ElementBalance>& BuildingBalance::operator[](
    const Data::Element* element) const {
  if (element) {
    const auto found = namedElements_.find(element->id());
    if (found != namedElements_.end()) return found->second;
  }
  return ElementBalance::Mock();
}

double BuildingBalance::StartBonusSoft() const {
  const ElementBalance* cheapest = nullptr;
  for (const auto& entry : elements) {
    if (!entry) continue;
    if (!cheapest || entry->price.At(0) < cheapest->price.At(0)) cheapest = entry.get();
  }
  if (!cheapest) return 0;
  // A count of 1 gives 0, as both sums are then Sum(0).
  return cheapest->price.Sum(startBonusElementsCount - 1) - cheapest->price.Sum(0);
}

void BuildingBalance::SetMultiplier(double common, double complexity) {
  if (moneySoftIncrement) moneySoftIncrement->SetMultiplier(common);
  for (const auto& entry : elements)
    if (entry) entry->SetMultiplier(common, complexity);
}

void BuildingBalance::Init(Data::Balance* owner, std::vector<std::string>* repeated) {
  owner_ = owner ? owner->id() : engine::ObjectId{};
  namedElements_.clear();
  // Entries point back weakly; a block not held by a shared pointer gives them no owner.
  const std::shared_ptr<BuildingBalance> self = weak_from_this().lock();
  for (const auto& entry : elements) {
    if (!entry) continue;
    entry->Init(self);
    Data::Element* element = entry->Element();
    if (!element) continue;
    // emplace keeps an existing entry, so the first row stands and the later name is reported.
    if (!namedElements_.emplace(element->id(), entry).second && repeated)
      repeated->push_back(element->name());
  }
}

Data::Balance* BuildingBalance::Owner() const {
  // The owner is kept as an id, so a destroyed Balance is looked up as null instead of leaving a
  // dangling pointer.
  engine::Object* object = engine::ObjectTable::Find(owner_);
  return object ? static_cast<Data::Balance*>(object) : nullptr;
}

}  // namespace Data::balance
