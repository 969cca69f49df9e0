// ObjectId: the identity of a live engine object, an index into the object table plus the
// generation of that slot. A slot's generation moves on when its object is freed, so an old id
// never finds a new object, even one built at the same address.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  ///< 0 means "no object".

  constexpr bool IsNull() const { return generation == 0; }
  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
  /// A single number for logs and maps; unique for the run.
  constexpr uint64_t Value() const { return (uint64_t{generation} << 32) | index; }
};

/// The table of live objects. Main thread only: objects are created and freed there (debug and
/// sanitizer builds abort on a use from another thread while any object lives).
class ObjectTable {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  /// The live object with this id, or null once it has been freed. Inline: every Ref read is
  /// one.
  static Object* Find(ObjectId id) {
    CheckThread();
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
#ifdef NDEBUG
  static void CheckThread() {}
#else
  static void CheckThread();
#endif
  // Constant-initialised (empty until the first object), so it is usable before and after
  // every other static. Index 0 is never handed out.
  static constinit inline std::vector<Slot> slots_{};
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
  size_t operator()(const engine::ObjectId& id) const noexcept {
    return std::hash<uint64_t>{}(id.Value());
  }
};
