// Fields: every serialised type lists its fields exactly once, in declaration order, base first.
// Content loading, template instantiation and record JSON all walk that one list.
//
//   struct Slot {
//     int32_t version = 0;
//     std::vector<Item> items;
//     template <class V> void Fields(V& v) { v("version", version); v("items", items); }
//   };
//
//   class Balance : public DataAsset {
//     template <class V> void Fields(V& v) { DataAsset::Fields(v); v("rows", rows); }
//   };
//
// A visitor is any type with `template <class T> void operator()(const char* name, T& field)`.
// Writers receive the record through a const_cast: a Fields function must never modify.
#pragma once

#include <type_traits>

namespace engine {

/// A visitor that does nothing; only used to detect `Fields`.
struct NullFieldVisitor {
  template <class T>
  void operator()(const char*, T&) {}
};

/// A type that lists its fields (a record, or a registered object type).
template <class T>
concept HasFields = requires(T& t, NullFieldVisitor& v) {
  t.Fields(v);
};

/// Visits the fields of a record that only a writer reads.
template <class T, class V>
void VisitFields(const T& record, V& visitor) {
  const_cast<T&>(record).Fields(visitor);
}

}  // namespace engine
