// Field reading and writing of registered object types, through the record JSON codecs.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/json_utility.h"

namespace engine {

class Object;

namespace detail {

template <class T>
bool ReadObjectFields(Object& object, JsonReader& reader, const nlohmann::json& value) {
  return reader.Read(value, static_cast<T&>(object));
}

template <class T>
void WriteObjectFields(const Object& object, JsonWriter& writer) {
  JsonFieldCodec<T>::Write(writer, static_cast<const T&>(object));
}

}  // namespace detail
}  // namespace engine
