// Codecs for the content-only field types: references to objects and assets, and events with
// content-bound listeners. They need a ContentContext; without one only null references read.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/content_context.h"
#include "engine/core/data_asset.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/json_utility.h"
#include "engine/core/ref.h"

namespace engine {

namespace content_detail {

/// The object a {"ref"} or {"asset"} value names; false (with the reader's error) otherwise.
bool ResolveReference(JsonReader& reader, const nlohmann::json& value, const TypeInfo& type,
                      Object*& out);
/// Binds the listeners of a content event list; calls `add` for each in the applying pass.
/// A listener marked "dynamic": true takes the event's argument instead of a content "arg";
/// only events of one argument whose type is the method's parameter (`eventArgument`) have them.
using DynamicListenerAdder =
    std::function<void(ObjectId, std::function<void(Object&, const void*)>)>;
bool ReadContentListeners(JsonReader& reader, const nlohmann::json& value,
                          const std::function<void(ObjectId, std::function<void(Object&)>)>& add,
                          const std::type_info* eventArgument = nullptr,
                          const DynamicListenerAdder& addDynamic = {});
void WriteReference(JsonWriter& writer, const Object* object);

}  // namespace content_detail

template <class T>
struct JsonFieldCodec<Ref<T>> {
  static void Write(JsonWriter& writer, const Ref<T>& field) {
    content_detail::WriteReference(writer, field.Get());
  }
  static bool Read(JsonReader& reader, const nlohmann::json& value, Ref<T>& field) {
    Object* object = nullptr;
    if (!content_detail::ResolveReference(reader, value, T::StaticType(), object)) return false;
    if (reader.Applying()) field = Ref<T>(static_cast<T*>(object));
    return true;
  }
};

template <class... Args>
struct JsonFieldCodec<TypedEvent<Args...>> {
  static void Write(JsonWriter& writer, const TypedEvent<Args...>&) {
    writer.BeginArray();
    writer.EndArray();
  }
  static bool Read(JsonReader& reader, const nlohmann::json& value, TypedEvent<Args...>& field) {
    auto add = [&field](ObjectId target, std::function<void(Object&)> call) {
      field.AddContentListener(target, std::move(call));
    };
    if constexpr (sizeof...(Args) == 1) {
      using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
      return content_detail::ReadContentListeners(
          reader, value, add, &typeid(Arg),
          [&field](ObjectId target, std::function<void(Object&, const void*)> call) {
            field.AddDynamicContentListener(target, std::move(call));
          });
    } else {
      return content_detail::ReadContentListeners(reader, value, add);
    }
  }
};

}  // namespace engine
