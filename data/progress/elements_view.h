// ElementsView: a read-only live view of the elements that have a record in a building slot,
// in record-creation order. A view over no slot is empty, so callers never test for null.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "data/content/element.h"
#include "data/progress/building_slot.h"

namespace Data::progress {

class ElementsView {
 public:
  using Entries = std::vector<BuildingSlot::ElementEntry>;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Data::Element*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Data::Element*;

    Iterator() = default;
    explicit Iterator(Entries::const_iterator at) : at_(at) {}
    Data::Element* operator*() const { return at_->element.Get(); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    Entries::const_iterator at_;
  };

  ElementsView() = default;
  explicit ElementsView(const Entries& entries) : entries_(&entries) {}

  size_t size() const { return entries_ ? entries_->size() : 0; }
  bool empty() const { return size() == 0; }
  Iterator begin() const { return Iterator(entries_ ? entries_->begin() : None().begin()); }
  Iterator end() const { return Iterator(entries_ ? entries_->end() : None().end()); }

 private:
  static const Entries& None() {
    static const Entries none;
    return none;
  }

  const Entries* entries_ = nullptr;
};

}  // namespace Data::progress
