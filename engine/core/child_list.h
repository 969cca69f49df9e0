// ChildList: the ordered children of a game object, or the root objects of a scene, as they own
// them. Removing a child leaves a hole that iteration skips and a later compaction closes, and a
// Fenwick tree over the live slots turns positions into slots and back while holes exist: taking
// a child out costs O(log n) amortised instead of a vector erase, and the order seen through
// positions, iteration and sibling indices is exactly the order without holes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ChildList {
 public:
  using Owned = std::unique_ptr<GameObject>;

  ChildList();
  ~ChildList();
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  size_t size() const { return slots_.size() - holes_; }
  bool empty() const { return size() == 0; }
  /// The child at `index` among the live ones (index < size()).
  const Owned& operator[](size_t index) const;
  /// As [], but throws std::out_of_range past the end, as vector::at does.
  const Owned& at(size_t index) const;
  /// Position of `child`, which must be in this list.
  size_t IndexOf(const GameObject& child) const;
  bool Holds(const GameObject& child) const;

  void push_back(Owned child);
  /// Inserts at `index` (clamped to size()); moves the later children, like vector::insert.
  void Insert(size_t index, Owned child);
  /// Takes `child` out; null when it is not in this list.
  Owned Take(const GameObject& child);
  void clear();
  void swap(ChildList& other) noexcept;

  /// Iteration in order over the live children. The end is read at each step, so children
  /// appended while iterating are visited too.
  struct End {};
  class Iterator {
   public:
    Iterator(const ChildList& list, size_t at) : list_(&list), at_(at) { Skip(); }
    const Owned& operator*() const { return list_->slots_[at_]; }
    const Owned* operator->() const { return &list_->slots_[at_]; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(End) const { return at_ >= list_->slots_.size(); }

   private:
    void Skip() {
      while (at_ < list_->slots_.size() && !list_->slots_[at_])
        ++at_;
    }
    const ChildList* list_;
    size_t at_;
  };
  Iterator begin() const { return Iterator(*this, 0); }
  End end() const { return {}; }

 private:
  void BuildTree();
  void AddToTree(size_t slot, int delta);
  /// Live children in slots [0, count).
  size_t LiveBefore(size_t count) const;
  /// The slot of the live child at `index`.
  size_t SlotOf(size_t index) const;
  void Compact();
  void Renumber(size_t from);

  std::vector<Owned> slots_;  ///< Children in order; null where one was taken out.
  size_t holes_ = 0;
  /// 1-based Fenwick tree of live counts over slots_; empty while there is no hole.
  std::vector<uint32_t> tree_;
};

}  // namespace engine
