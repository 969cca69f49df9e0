#include "data/progress/building_slot.h"

#include <bit>

#include "data/content/elements.h"
#include "engine/core/json_utility.h"
#include "engine/log/log.h"

namespace Data::progress {

std::string BuildingSlot::ToJson(bool prettyPrint) {
  OnBeforeSerialize();
  return engine::JsonUtility::ToJson(*this, prettyPrint);
}

bool BuildingSlot::FromDocument(const nlohmann::json& document, std::string& error) {
  engine::JsonReader reader;
  if (!reader.Read(document, *this)) {
    error = reader.Error();
    return false;
  }
  droppedOnLoad_ = OnAfterDeserialize() > 0;
  return true;
}

bool BuildingSlot::IsInitial() const {
  return decorBits == 0 && elements.empty();
}

void BuildingSlot::OnBeforeSerialize() {
  if (serializedElements.size() != elements.size()) serializedElements.assign(elements.size(), {});
  for (size_t i = 0; i < elements.size(); ++i) {
    const Data::Element* element = elements[i].element.Get();
    serializedElements[i].e = element != nullptr ? element->name() : std::string();
    serializedElements[i].d = *elements[i].data;
  }
}

int32_t BuildingSlot::OnAfterDeserialize() {
  const Data::Elements* catalogue = Data::Elements::Instance();
  int32_t dropped = 0;
  for (const SerializableElementData& entry : serializedElements) {
    Data::Element* element = catalogue != nullptr ? (*catalogue)[entry.e] : nullptr;
    if (element == nullptr) {
      engine::Log::Error("Saved element " + entry.e + " has no definition; dropped");
      ++dropped;
      continue;
    }
    if (Find(element) != nullptr) {
      engine::Log::Error("Saved element " + entry.e + " is repeated; dropped");
      ++dropped;
      continue;
    }
    elements.push_back(
        {engine::Ref<Data::Element>(element), std::make_shared<ElementData>(entry.d)});
  }
  return dropped;
}

int32_t BuildingSlot::DecorCount() const {
  return std::popcount(static_cast<uint32_t>(decorBits));
}

void BuildingSlot::IndexElements() const {
  if (indexed_ > elements.size()) {
    index_.clear();
    indexed_ = 0;
  }
  for (; indexed_ < elements.size(); ++indexed_)
    index_.try_emplace(elements[indexed_].element.Get(), indexed_);
}

BuildingSlot::ElementData* BuildingSlot::Find(const Data::Element* element) const {
  IndexElements();
  const auto it = index_.find(element);
  if (it == index_.end()) return nullptr;
  if (const ElementEntry& entry = elements[it->second]; entry.element.Get() == element)
    return entry.data.get();
  // The entry changed since it was indexed (its element destroyed, or the map refilled).
  index_.clear();
  indexed_ = 0;
  for (const ElementEntry& entry : elements)
    if (entry.element.Get() == element) return entry.data.get();
  return nullptr;
}

BuildingSlot::ElementData& BuildingSlot::GetOrAdd(Data::Element* element) {
  if (ElementData* found = Find(element)) return *found;
  elements.push_back({engine::Ref<Data::Element>(element), std::make_shared<ElementData>()});
  return *elements.back().data;
}

}  // namespace Data::progress
