// MetricCollection: a collection kept in ascending order of a float measure of its elements,
// with a nearest-value lookup. It holds at most one element per measurement: adding an element
// whose measurement is taken replaces the element there. Measurements compare as floats with
// NaN below every number, so the order stays total.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace Common {

template <class T>
class MetricCollection {
 public:
  struct MeasuredElement {
    float measurement = 0.0f;
    T element{};

    /// Compares the measurements only (NaN first).
    friend bool operator<(const MeasuredElement& x, const MeasuredElement& y) {
      return Less(x.measurement, y.measurement);
    }
  };

  using Measure = std::function<float(const T&)>;

  /// Walks the elements in measurement order.
  class Iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    explicit Iterator(typename std::vector<MeasuredElement>::const_iterator at) : at_(at) {}
    reference operator*() const { return at_->element; }
    pointer operator->() const { return &at_->element; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(at_++); }
    Iterator operator--(int) { return Iterator(at_--); }
    Iterator& operator--() {
      --at_;
      return *this;
    }
    difference_type operator-(const Iterator& other) const { return at_ - other.at_; }
    bool operator==(const Iterator& other) const = default;

   private:
    typename std::vector<MeasuredElement>::const_iterator at_;
  };

  explicit MetricCollection(Measure measureFunction) : measure(std::move(measureFunction)) {}

  int32_t Count() const { return static_cast<int32_t>(content.size()); }
  bool IsReadOnly() const { return false; }
  /// The element at `index` in measurement order; the index must be in range.
  const T& operator[](int32_t index) const { return content[static_cast<size_t>(index)].element; }

  /// Inserts `item` at its measurement's place, replacing an element of equal measurement.
  void Add(T item) {
    const float measurement = measure(item);
    const size_t at = LowerBound(measurement);
    if (at < content.size() && Same(content[at].measurement, measurement)) {
      content[at].element = std::move(item);
      return;
    }
    content.insert(content.begin() + static_cast<std::ptrdiff_t>(at),
                   MeasuredElement{measurement, std::move(item)});
  }

  /// The element whose measurement is nearest to `position`; a tie goes to the higher one.
  /// The default value when empty.
  T FindNearest(float position) const {
    if (content.empty()) return T{};
    if (content.size() == 1) return content.front().element;
    const size_t at = LowerBound(position);
    if (at < content.size() && Same(content[at].measurement, position)) return content[at].element;
    if (at == 0) return content.front().element;
    if (at == content.size()) return content.back().element;
    const float below = std::abs(position - content[at - 1].measurement);
    const float above = std::abs(content[at].measurement - position);
    return below < above ? content[at - 1].element : content[at].element;
  }

  /// The position of the element equal to `item`, searched at the item's measurement and its
  /// neighbours (the item may have been measured differently when added); -1 when absent.
  int32_t GetIndex(const T& item) const {
    const float measurement = measure(item);
    const size_t at = LowerBound(measurement);
    const bool hit = at < content.size() && Same(content[at].measurement, measurement);
    const size_t above = hit ? at + 1 : at;
    if (hit && content[at].element == item) return static_cast<int32_t>(at);
    if (above < content.size() && content[above].element == item)
      return static_cast<int32_t>(above);
    if (at > 0 && content[at - 1].element == item) return static_cast<int32_t>(at - 1);
    return -1;
  }

  bool Contains(const T& item) const { return GetIndex(item) >= 0; }

  /// Removes every element equal to `item`; true when any was removed.
  bool Remove(const T& item) {
    return std::erase_if(content, [&](const MeasuredElement& e) { return e.element == item; }) > 0;
  }

  void Clear() { content.clear(); }

  /// Copies the elements in measurement order into `array` from `index`; false (and nothing
  /// copied) when they do not fit.
  bool CopyTo(std::span<T> array, int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) > array.size() ||
        array.size() - static_cast<size_t>(index) < content.size())
      return false;
    for (size_t i = 0; i < content.size(); ++i)
      array[static_cast<size_t>(index) + i] = content[i].element;
    return true;
  }

  Iterator begin() const { return Iterator(content.begin()); }
  Iterator end() const { return Iterator(content.end()); }

 private:
  static bool Less(float x, float y) {
    if (std::isnan(x)) return !std::isnan(y);
    if (std::isnan(y)) return false;
    return x < y;
  }
  static bool Same(float x, float y) { return !Less(x, y) && !Less(y, x); }
  /// First position whose measurement is not below `measurement`.
  size_t LowerBound(float measurement) const {
    size_t low = 0;
    size_t high = content.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      if (Less(content[middle].measurement, measurement))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  std::vector<MeasuredElement> content;
  Measure measure;
};

}  // namespace Common
