// BuildingSlot: the saved progress of one building scene: decorations and per-element steps.
// Elements are saved by asset name; on reading, an entry whose element is unknown or repeated
// is dropped and logged, so the map never holds an element twice or one without definition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/content/element.h"
#include "data/progress/slot.h"
#include "engine/core/ref.h"

namespace Data::progress {

class BuildingSlot : public Slot {
 public:
  class ElementData {
   public:
    int32_t step = 0;
    int32_t level = 0;  ///< Obsolete, read only by migration.
    bool isRewarded = false;

    template <class V>
    void Fields(V& v) {
      v("step", step);
      v("level", level);
      v("isRewarded", isRewarded);
    }
  };

  class SerializableElementData {
   public:
    std::string e;  ///< The element's asset name.
    ElementData d;

    template <class V>
    void Fields(V& v) {
      v("e", e);
      v("d", d);
    }
  };

  /// One map entry; the map keeps the order in which entries were first created.
  struct ElementEntry {
    engine::Ref<Data::Element> element;
    std::shared_ptr<ElementData> data;
  };

  int32_t level = 0;  ///< Obsolete, read only by migration.
  int32_t decorBits = 0;
  std::vector<SerializableElementData> serializedElements;  ///< Written as "_elements".
  std::vector<ElementEntry> elements;                       ///< Never written.

  template <class V>
  void Fields(V& v) {
    Slot::Fields(v);
    v("level", level);
    v("decorBits", decorBits);
    v("_elements", serializedElements);
  }

  std::string ToJson(bool prettyPrint) override;
  /// Reads the document and then adds its elements to the map (which is not cleared).
  bool FromDocument(const nlohmann::json& document, std::string& error) override;
  bool IsInitial() const override;

  void OnBeforeSerialize();
  /// Adds the read elements; those without a definition or repeated are dropped (logged).
  /// Returns how many were dropped.
  int32_t OnAfterDeserialize();

  /// The last read dropped elements: the slot no longer holds what its text held.
  bool DroppedOnLoad() const { return droppedOnLoad_; }

  int32_t DecorCount() const;
  /// The record of `element`; null when it has none.
  ElementData* Find(const Data::Element* element) const;
  /// The record of `element`, created at the end of the map when missing.
  ElementData& GetOrAdd(Data::Element* element);

 private:
  bool droppedOnLoad_ = false;
};

}  // namespace Data::progress
