#include "engine/core/object_id.h"

#include <limits>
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
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

ObjectId ObjectTable::Add(Object* object) {
  Table& t = TheTable();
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
  if (id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectTable::LiveCount() {
  return TheTable().live;
}

}  // namespace engine
