// Type registration: put ENGINE_TYPE in the class and ENGINE_REGISTER_TYPE in its source file.
//
//   class Progress : public engine::DataAsset {
//     ENGINE_TYPE(Progress, engine::DataAsset)
//    public:
//     template <class V> void Fields(V& v) { DataAsset::Fields(v); v("version", version); }
//     static void Describe(engine::TypeBuilder<Progress>& t) { t.Method("Save", &Progress::Save); }
//   };
//   ENGINE_REGISTER_TYPE(Data::Progress, "Data.Progress")
//
// The registration builds the type's factory, field reader and writer from Fields, the frame
// callbacks it overrides, and the methods listed in an optional Describe.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/content_codecs.h"
#include "engine/core/fields.h"
#include "engine/core/object_fields.h"
#include "engine/core/type_info.h"

// Ends in `private:`, so members that follow need their own access label. MakeTypeInfo reaches the
// base through Super, so BaseType must have a StaticType of its own.
#define ENGINE_TYPE(Type, BaseType)                    \
 public:                                               \
  using Super = BaseType;                              \
  static const ::engine::TypeInfo& StaticType();       \
  const ::engine::TypeInfo& GetType() const override { \
    return StaticType();                               \
  }                                                    \
                                                       \
 private:

#define ENGINE_CONCAT_INNER(a, b) a##b
// The extra level lets __COUNTER__ expand to its number before the paste; pasting directly would
// glue on the word itself and give each registrar the same name.
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// The TypeInfo is a function-local static, built on the first StaticType call. A derived type that
// registers first therefore builds its base on the way, whatever the order of static
// initialisation between source files. The registrar variable exists only so that its constructor
// adds the type to the registry.
#define ENGINE_REGISTER_TYPE(Type, dottedName)                                               \
  const ::engine::TypeInfo& Type::StaticType() {                                             \
    static const ::engine::TypeInfo info = ::engine::detail::MakeTypeInfo<Type>(dottedName); \
    return info;                                                                             \
  }                                                                                          \
  static const ::engine::detail::TypeRegistrar ENGINE_CONCAT(engineTypeRegistrar_,           \
                                                             __COUNTER__){Type::StaticType()};

namespace engine {

namespace detail {

/// The parameter types a content listener can give a value of; other methods of one parameter
/// are bound "dynamic" only (they take the event's value).
template <class Arg>
inline constexpr bool kContentArgument =
    std::is_same_v<Arg, bool> || std::is_integral_v<Arg> || std::is_enum_v<Arg> ||
    std::is_floating_point_v<Arg> || std::is_same_v<Arg, std::string>;

// Accepts a value only when its JSON kind fits Arg, and leaves `out` untouched otherwise. An
// integer parameter rejects 3.0, while a floating-point one takes both 3 and 3.0.
template <class Arg>
bool ArgFromJson(const nlohmann::json& j, Arg& out) {
  // Tested before the integral branch because bool is an integral type too, and that branch would
  // refuse JSON true and false.
  if constexpr (std::is_same_v<Arg, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
  } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
    if (!j.is_number_integer()) return false;
    out = static_cast<Arg>(j.get<int64_t>());
  } else if constexpr (std::is_floating_point_v<Arg>) {
    if (!j.is_number()) return false;
    out = j.get<Arg>();
  } else if constexpr (std::is_same_v<Arg, std::string>) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
  } else {
    // The condition depends on Arg, so it fails only when a listener with an unsupported parameter
    // type is actually compiled.
    static_assert(sizeof(Arg) == 0, "content listeners take bool, numbers, enums or strings");
  }
  return true;
}

}  // namespace detail

/// Lists a type's methods for content-bound listeners, and its frame order.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  TypeBuilder& Method(const std::string& name, void (T::*method)()) {
    info_.methods[name] =
        MethodInfo{name,
                   0,
                   [method, name](const nlohmann::json* arg, std::string& error) {
                     std::function<void(Object&)> call;
                     if (arg && !arg->is_null()) {
                       error = "method \"" + name + "\" takes no argument";
                       return call;
                     }
                     call = [method](Object& target) { (static_cast<T&>(target).*method)(); };
                     return call;
                   },
                   nullptr,
                   {}};
    return *this;
  }

  template <class A>
  TypeBuilder& Method(const std::string& name, void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.methods[name] = MethodInfo{
        name, 1,
        [method, name](const nlohmann::json* arg, std::string& error) {
          std::function<void(Object&)> call;
          if constexpr (detail::kContentArgument<Arg>) {
            Arg value{};
            if (!arg || !detail::ArgFromJson(*arg, value)) {
              error = "method \"" + name + "\" needs an argument of its parameter's type";
              return call;
            }
            call = [method, value](Object& target) { (static_cast<T&>(target).*method)(value); };
          } else {
            (void)arg;
            error = "method \"" + name + "\" takes the event's value: bind it \"dynamic\"";
          }
          return call;
        },
        &typeid(Arg),
        [method](Object& target, const void* value) {
          (static_cast<T&>(target).*method)(*static_cast<const Arg*>(value));
        }};
    return *this;
  }

  /// LateUpdate order: lower runs first.
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& info) { TypeRegistry::Add(info); }
};

template <class T>
TypeInfo MakeTypeInfo(const char* dottedName) {
  TypeInfo info;
  info.fullName = dottedName;
  const auto dot = info.fullName.rfind('.');
  // For "Data.Progress" the last dot is at index 4, so the short name starts at 5: "Progress". A
  // name without a dot is used whole.
  info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
  // Object ends the chain with a null base. For other types this call finishes the base's TypeInfo
  // first, so its values can be read below.
  if constexpr (!std::is_same_v<T, Object>) info.base = &T::Super::StaticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  if constexpr (HasFields<T>) {
    info.readFields = &ReadObjectFields<T>;
    info.writeFields = &WriteObjectFields<T>;
  }
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    using Plain = void (Behaviour::*)();
    // The type of `&T::Update` names the class that declares it. It stays `void (Behaviour::*)()`
    // only if no class between Behaviour and T declares its own, so an override inherited from an
    // intermediate class sets the flag as well.
    if (!std::is_same_v<decltype(&T::Update), Plain>) info.callbacks |= kHasUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) info.callbacks |= kHasLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) info.callbacks |= kHasFixedUpdate;
    // Copied before Describe runs, so a type inherits its base's order unless its own Describe
    // calls ExecutionOrder.
    if (info.base) info.executionOrder = info.base->executionOrder;
  }
  if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
    // Only a Describe declared by T itself; an inherited one belongs to the base.
    if constexpr (std::is_same_v<decltype(&T::Describe), void (*)(TypeBuilder<T>&)>) {
      TypeBuilder<T> builder(info);
      T::Describe(builder);
    }
  }
  return info;
}

}  // namespace detail
}  // namespace engine
