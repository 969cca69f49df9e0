// TypeInfo: what the engine knows of a registered type: its dotted name ("Data.Progress"),
// short name, base, factory, field reader and writer, methods callable from content and
// delayed calls, and which frame callbacks it overrides. Types register once, next to their
// class (see type_registration.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;
class JsonReader;
class JsonWriter;

/// A method that content (event listeners) and delayed calls can reach by name.
struct MethodInfo {
  std::string name;
  /// Number of parameters: 0, or 1 with a value given in content.
  int arity = 0;
  /// Binds a call on `target` with the content's argument (null when none). Returns an empty
  /// function and sets `error` when the argument does not fit.
  std::function<std::function<void(Object&)>(const nlohmann::json* arg, std::string& error)> bind;
  /// For a method of one parameter: its type, and a call with the value an event hands over
  /// (a listener bound "dynamic" in content receives the event's own argument).
  const std::type_info* parameterType = nullptr;
  std::function<void(Object&, const void* value)> callWithValue;
};

/// The frame callbacks a behaviour type overrides; the frame only visits those that do.
enum CallbackFlags : uint32_t {
  kHasUpdate = 1u << 0,
  kHasLateUpdate = 1u << 1,
  kHasFixedUpdate = 1u << 2,
};

struct TypeInfo {
  std::string fullName;   ///< "Data.Progress"
  std::string shortName;  ///< "Progress"
  const TypeInfo* base = nullptr;
  /// Builds a new instance; empty for abstract types.
  std::function<std::unique_ptr<Object>()> create;
  /// Reads the fields of `object` from a JSON object; false with the reader's error set.
  bool (*readFields)(Object& object, JsonReader& reader, const nlohmann::json& value) = nullptr;
  void (*writeFields)(const Object& object, JsonWriter& writer) = nullptr;
  std::map<std::string, MethodInfo, std::less<>> methods;
  uint32_t callbacks = 0;
  /// LateUpdate order: lower first; equal orders keep creation order.
  int executionOrder = 0;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  /// This type's method or the nearest base's.
  const MethodInfo* FindMethod(std::string_view name) const;
};

/// Every registered type, by dotted name.
class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view fullName);
  static std::vector<const TypeInfo*> All();
};

}  // namespace engine
