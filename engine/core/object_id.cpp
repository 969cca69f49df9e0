#include "engine/core/object_id.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Table {
  std::vector<uint32_t> free;
  size_t live = 0;
  std::thread::id mainThread;  ///< Set when the first object is added to an empty table.
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

// Debug and sanitizer builds stop at the first use off the main thread: the table (and so every
// Ref) is unsynchronised, and such a use is a race even when it happens to work.
#ifndef NDEBUG
void ObjectTable::CheckThread() {
  const Table& t = TheTable();
  if (t.live == 0 || std::this_thread::get_id() == t.mainThread) return;
  std::fputs("engine: an engine object or Ref was used off the main thread\n", stderr);
  std::abort();
}
#endif

ObjectId ObjectTable::Add(Object* object) {
  Table& t = TheTable();
  if (t.live == 0) t.mainThread = std::this_thread::get_id();
  CheckThread();
  if (slots_.empty()) slots_.push_back({});  // index 0 is never handed out
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  ++t.live;
  return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  Table& t = TheTable();
  CheckThread();
  if (id.index >= slots_.size()) return;
  Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || !slot.object) return;
  slot.object = nullptr;
  --t.live;
  // A slot whose generation would wrap is retired, so no id is ever handed out twice.
  if (slot.generation == std::numeric_limits<uint32_t>::max()) return;
  ++slot.generation;
  t.free.push_back(id.index);
}

size_t ObjectTable::LiveCount() {
  return TheTable().live;
}

}  // namespace engine
