// NestedTypesCollectionExtension: hands an owner the strategy objects held in its own fields.
// There is no reflection, so the owner lists its instance fields once, in declaration order,
// in a public member template of its own class:
//
//   template <class V> void NestedFields(V& v) {
//     v.NonPublic("local", local_);    // std::unique_ptr<LocalMediator>: taken
//     v.NonPublic("retries", retries_);  // int: skipped
//     v.Public("remote", remote);      // RemoteMediator held by value: taken
//   }
//
// A field is taken when its visibility is in the caller's flags and it holds a NestedType or a
// class derived from it: by value, or through a raw pointer, std::unique_ptr, std::shared_ptr
// or engine::Ref (an empty holder passes null). The list of the class that calls is read, never
// one inherited from a base: a class without a list of its own has no fields of its own.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/core/ref.h"
#include "foundation/init/binding_flags.h"
#include "foundation/init/i_nested_type_instances_collection.h"

namespace Common {

namespace detail {

/// The class a field holds: U for U*, unique_ptr<U>, shared_ptr<U>, Ref<U> and a U member.
template <class Field>
struct HeldClass {
  using type = std::conditional_t<std::is_class_v<Field>, Field, void>;
  static Field* Get(Field& field) { return &field; }
};
template <class U>
struct HeldClass<U*> {
  using type = U;
  static U* Get(U* field) { return field; }
};
template <class U, class D>
struct HeldClass<std::unique_ptr<U, D>> {
  using type = U;
  static U* Get(const std::unique_ptr<U, D>& field) { return field.get(); }
};
template <class U>
struct HeldClass<std::shared_ptr<U>> {
  using type = U;
  static U* Get(const std::shared_ptr<U>& field) { return field.get(); }
};
template <class U>
struct HeldClass<engine::Ref<U>> {
  using type = U;
  static U* Get(const engine::Ref<U>& field) { return field.Get(); }
};

template <class NestedType, class Owner>
class NestedFieldVisitor {
 public:
  NestedFieldVisitor(Owner& owner, BindingFlags flags) : owner_(owner), flags_(flags) {}

  template <class Field>
  void Public(const char* /*name*/, Field& field) {
    Visit(BindingFlags::Public, field);
  }
  template <class Field>
  void NonPublic(const char* /*name*/, Field& field) {
    Visit(BindingFlags::NonPublic, field);
  }

 private:
  template <class Field>
  void Visit(BindingFlags visibility, Field& field) {
    using Held = HeldClass<std::remove_cv_t<Field>>;
    if constexpr (std::is_base_of_v<NestedType, typename Held::type>) {
      if (Takes(flags_, visibility))
        static_cast<INestedTypeInstancesCollection<NestedType>&>(owner_).AddNestedTypeInstance(
            static_cast<NestedType*>(Held::Get(field)));
    }
  }

  Owner& owner_;
  BindingFlags flags_;
};

}  // namespace detail

class NestedTypesCollectionExtension {
 public:
  NestedTypesCollectionExtension() = delete;

  /// Passes every own field of `self` that holds a NestedType to AddNestedTypeInstance, in
  /// declaration order.
  template <class NestedType, class Self>
  requires std::derived_from<Self, INestedTypeInstancesCollection<NestedType>>
  static void CollectNestedTypes(Self& self, BindingFlags bindingFlags) {
    using Visitor = detail::NestedFieldVisitor<NestedType, Self>;
    if constexpr (requires { &Self::template NestedFields<Visitor>; }) {
      // A list inherited from a base names the base's fields, which are not the owner's own.
      if constexpr (std::is_same_v<decltype(&Self::template NestedFields<Visitor>),
                                   void (Self::*)(Visitor&)>) {
        Visitor visitor(self, bindingFlags);
        self.NestedFields(visitor);
      }
    }
  }
};

}  // namespace Common
