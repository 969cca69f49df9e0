#include "engine/core/child_list.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "engine/core/game_object.h"

namespace engine {
namespace {

size_t LowBit(size_t i) {
  return i & (~i + 1);
}

// Below this many slots a compaction is as cheap as the tree; above, holes wait until they
// outnumber the children, so that each one is closed in O(1) amortised.
constexpr size_t kCompactAtLeast = 32;

}  // namespace

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

const ChildList::Owned& ChildList::operator[](size_t index) const {
  return slots_[holes_ == 0 ? index : SlotOf(index)];
}

const ChildList::Owned& ChildList::at(size_t index) const {
  if (index >= size()) throw std::out_of_range("ChildList::at");
  return (*this)[index];
}

size_t ChildList::IndexOf(const GameObject& child) const {
  return holes_ == 0 ? child.childSlot_ : LiveBefore(child.childSlot_);
}

bool ChildList::Holds(const GameObject& child) const {
  return child.childSlot_ < slots_.size() && slots_[child.childSlot_].get() == &child;
}

void ChildList::push_back(Owned child) {
  child->childSlot_ = slots_.size();
  slots_.push_back(std::move(child));
  if (tree_.empty()) return;
  // The new node covers the slots (n - lowbit(n), n]: its own plus those already summed.
  const size_t n = slots_.size();
  tree_.push_back(static_cast<uint32_t>(1 + LiveBefore(n - 1) - LiveBefore(n - LowBit(n))));
}

void ChildList::Insert(size_t index, Owned child) {
  Compact();
  index = std::min(index, slots_.size());
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  Renumber(index);
}

ChildList::Owned ChildList::Take(const GameObject& child) {
  if (!Holds(child)) return nullptr;
  const size_t slot = child.childSlot_;
  Owned taken = std::move(slots_[slot]);
  if (slot + 1 == slots_.size() && holes_ == 0) {
    slots_.pop_back();
    return taken;
  }
  ++holes_;
  if (tree_.empty())
    BuildTree();
  else
    AddToTree(slot, -1);
  // Trailing holes go at once: the tree stays valid when cut at its end.
  while (!slots_.empty() && !slots_.back()) {
    slots_.pop_back();
    tree_.pop_back();
    --holes_;
  }
  if (holes_ == 0)
    tree_.clear();
  else if (slots_.size() < kCompactAtLeast || holes_ > size())
    Compact();
  return taken;
}

void ChildList::clear() {
  slots_.clear();
  holes_ = 0;
  tree_.clear();
}

void ChildList::swap(ChildList& other) noexcept {
  slots_.swap(other.slots_);
  std::swap(holes_, other.holes_);
  tree_.swap(other.tree_);
}

void ChildList::BuildTree() {
  const size_t n = slots_.size();
  tree_.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    tree_[i] += slots_[i - 1] ? 1 : 0;
    if (const size_t up = i + LowBit(i); up <= n) tree_[up] += tree_[i];
  }
}

void ChildList::AddToTree(size_t slot, int delta) {
  for (size_t i = slot + 1; i < tree_.size(); i += LowBit(i))
    tree_[i] = static_cast<uint32_t>(static_cast<int64_t>(tree_[i]) + delta);
}

size_t ChildList::LiveBefore(size_t count) const {
  size_t sum = 0;
  for (size_t i = count; i > 0; i -= LowBit(i))
    sum += tree_[i];
  return sum;
}

size_t ChildList::SlotOf(size_t index) const {
  // Descends the tree: the largest prefix holding at most `index` live children ends just
  // before the wanted slot.
  const size_t n = slots_.size();
  size_t pos = 0;
  size_t left = index + 1;
  for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
    if (pos + step <= n && tree_[pos + step] < left) {
      pos += step;
      left -= tree_[pos];
    }
  }
  return pos;
}

void ChildList::Compact() {
  if (holes_ == 0) return;
  std::erase_if(slots_, [](const Owned& p) { return !p; });
  holes_ = 0;
  tree_.clear();
  Renumber(0);
}

void ChildList::Renumber(size_t from) {
  for (size_t i = from; i < slots_.size(); ++i)
    slots_[i]->childSlot_ = i;
}

}  // namespace engine
