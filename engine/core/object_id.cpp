#include "engine/core/object_id.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // index 0 is never handed out
  std::vector<uint32_t> free;
  size_t live = 0;
  std::thread::id mainThread;  ///< Set when the first object is added to an empty table.
};

Table& TheTable() {
  static Table table;
  return table;
}

// Debug and sanitizer builds stop at the first use off the main thread: the table (and so every
// Ref) is unsynchronised, and such a use is a race even when it happens to work.
#ifdef NDEBUG
void CheckThread(const Table&) {}
#else
void CheckThread(const Table& t) {
  if (t.live == 0 || std::this_thread::get_id() == t.mainThread) return;
  std::fputs("engine: an engine object or Ref was used off the main thread\n", stderr);
  std::abort();
}
#endif

}  // namespace

ObjectId ObjectTable::Add(Object* object) {
  Table& t = TheTable();
  if (t.live == 0) t.mainThread = std::this_thread::get_id();
  CheckThread(t);
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  Table& t = TheTable();
  CheckThread(t);
  if (id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  if (slot.generation != id.generation || !slot.object) return;
  slot.object = nullptr;
  --t.live;
  // A slot whose generation would wrap is retired, so no id is ever handed out twice.
  if (slot.generation == std::numeric_limits<uint32_t>::max()) return;
  ++slot.generation;
  t.free.push_back(id.index);
}

Object* ObjectTable::Find(ObjectId id) {
  Table& t = TheTable();
  CheckThread(t);
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() {
  return TheTable().live;
}

}  // namespace engine
