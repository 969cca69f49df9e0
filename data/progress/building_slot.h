// BuildingSlot: the saved progress of one building scene: decorations and per-element steps.
// Elements are saved by asset name; on reading, an entry whose element is unknown or repeated
// is dropped and logged, so the map never holds an element twice or one without definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  /// Never written. Find and GetOrAdd keep an index of it as it grows; an entry whose element
  /// is replaced in place may be missed until the map shrinks.
  std::vector<ElementEntry> elements;

  template <class V>
  void Fields(V& v) {
    Slot::Fields(v);
    v("level", level);
    v("decorBits", decorBits);
    v("_elements", serializedElements);
  }

  /// What a text in the form this slot writes says, read without building a document first
  /// (which takes most of a large slot's load). Holds no engine object: any thread may scan.
  struct Scan {
    std::optional<int32_t> version;
    std::optional<int32_t> level;
    std::optional<int32_t> decorBits;
    std::optional<std::vector<SerializableElementData>> elements;
  };
  /// The scan of `text`; nothing when it holds anything else than these members with integer,
  /// boolean and plain string values (escapes, other members, repeated ones, floats, bad JSON):
  /// those texts are read through a document, and read the same.
  static std::optional<Scan> ScanText(std::string_view text);
  /// As reading the scanned text: its members replace the slot's, then the elements are added
  /// to the map (which is not cleared).
  void Apply(Scan scan);

  std::string ToJson(bool prettyPrint) override;
  bool FromJson(std::string_view text, std::string& error) override;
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
  /// The record of `element` (the first, should it be there twice); null when it has none.
  ElementData* Find(const Data::Element* element) const;
  /// The record of `element`, created at the end of the map when missing.
  ElementData& GetOrAdd(Data::Element* element);

 private:
  /// Brings the index up to the map's end, starting afresh when the map shrank.
  void IndexElements() const;

  bool droppedOnLoad_ = false;
  // Positions in `elements`, not pointers, so that a copied slot's index stays right.
  mutable std::unordered_map<const Data::Element*, std::size_t> index_;
  mutable std::size_t indexed_ = 0;
};

}  // namespace Data::progress
