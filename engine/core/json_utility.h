// JsonUtility: record JSON, the text form of any type that lists its fields (fields.h). Members
// are written in field order, base class first; enums as integers; lists always, as arrays;
// nested records as objects; non-finite floats as bare Infinity, -Infinity, NaN. Reading is
// all or nothing (see JsonReader) and accepts non-finite values bare or quoted.
//
// This header also defines JsonFieldCodec for the built-in field types. Integers accept JSON
// integers, and floats only when integral and exact (3.0 or 1e3, not 2.5 or 1e300), because
// other writers emit integral doubles; a value outside the target's range is an error.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_writer.h"

namespace engine {

/// Records: an object of their fields, in field order.
template <class T, class>
struct JsonFieldCodec {
  static_assert(HasFields<T>,
                "no JsonFieldCodec for this field type: give it a Fields function, or specialise "
                "engine::JsonFieldCodec for it (see json_reader.h)");

  static void Write(JsonWriter& writer, const T& record) {
    writer.BeginObject();
    auto visit = [&writer](const char* name, const auto& field) {
      writer.Key(name);
      JsonFieldCodec<std::remove_cvref_t<decltype(field)>>::Write(writer, field);
    };
    VisitFields(record, visit);
    writer.EndObject();
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value, T& record) {
    return reader.ReadFields(value, record);
  }
};

namespace json_detail {
bool ReadSigned(JsonReader& reader, const nlohmann::json& value, int64_t min, int64_t max,
                int64_t& out);
bool ReadUnsigned(JsonReader& reader, const nlohmann::json& value, uint64_t max, uint64_t& out);
}  // namespace json_detail

template <>
struct JsonFieldCodec<bool> {
  static void Write(JsonWriter& writer, bool field) { writer.Bool(field); }
  static bool Read(JsonReader& reader, const nlohmann::json& value, bool& field);
};

template <class T>
struct JsonFieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(JsonWriter& writer, T field) {
    if constexpr (std::is_signed_v<T>) {
      writer.Int(field);
    } else {
      writer.UInt(field);
    }
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value, T& field) {
    if constexpr (std::is_signed_v<T>) {
      int64_t read = 0;
      if (!json_detail::ReadSigned(reader, value, std::numeric_limits<T>::min(),
                                   std::numeric_limits<T>::max(), read)) {
        return false;
      }
      if (reader.Applying()) field = static_cast<T>(read);
    } else {
      uint64_t read = 0;
      if (!json_detail::ReadUnsigned(reader, value, std::numeric_limits<T>::max(), read)) {
        return false;
      }
      if (reader.Applying()) field = static_cast<T>(read);
    }
    return true;
  }
};

/// Enums: their underlying value. Any value in the underlying range reads back.
template <class T>
struct JsonFieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;

  static void Write(JsonWriter& writer, T field) {
    JsonFieldCodec<Underlying>::Write(writer, static_cast<Underlying>(field));
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value, T& field) {
    Underlying read{};
    if (!JsonFieldCodec<Underlying>::Read(reader, value, read)) return false;
    if (reader.Applying()) field = static_cast<T>(read);
    return true;
  }
};

template <>
struct JsonFieldCodec<double> {
  static void Write(JsonWriter& writer, double field) { writer.Double(field); }
  static bool Read(JsonReader& reader, const nlohmann::json& value, double& field);
};

/// Floats read back bit-exact from the shortest float form, although nlohmann parses doubles.
template <>
struct JsonFieldCodec<float> {
  static void Write(JsonWriter& writer, float field) { writer.Float(field); }
  static bool Read(JsonReader& reader, const nlohmann::json& value, float& field);
};

template <>
struct JsonFieldCodec<std::string> {
  static void Write(JsonWriter& writer, const std::string& field) { writer.String(field); }
  static bool Read(JsonReader& reader, const nlohmann::json& value, std::string& field);
};

/// Lists: reading replaces the whole list; each element starts default-constructed.
template <class T, class Allocator>
struct JsonFieldCodec<std::vector<T, Allocator>> {
  static void Write(JsonWriter& writer, const std::vector<T, Allocator>& field) {
    writer.BeginArray();
    for (const T& element : field)
      JsonFieldCodec<T>::Write(writer, element);
    writer.EndArray();
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value,
                   std::vector<T, Allocator>& field) {
    if (!value.is_array()) return reader.Fail("expected list");
    if (!reader.Applying()) {
      T scratch{};
      for (size_t i = 0; i < value.size(); ++i) {
        if (!reader.ReadElement(i, value[i], scratch)) return false;
      }
      return true;
    }
    std::vector<T, Allocator> list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      T element{};
      if (!reader.ReadElement(i, value[i], element)) return false;
      list.push_back(std::move(element));
    }
    field = std::move(list);
    return true;
  }
};

class JsonUtility {
 public:
  /// The record as JSON text: compact, or pretty with 4-space indentation.
  template <HasFields T>
  static std::string ToJson(const T& record, bool prettyPrint = false) {
    JsonWriter writer(prettyPrint);
    JsonFieldCodec<T>::Write(writer, record);
    return writer.Take();
  }

  /// Overwrites the record's fields named in `text`. On any error returns false, leaves the
  /// record exactly as it was and sets `error` (when given) to "member.path: reason".
  template <HasFields T>
  static bool FromJsonOverwrite(std::string_view text, T& record, std::string* error = nullptr) {
    JsonReader reader;
    if (reader.ReadText(text, record)) return true;
    if (error != nullptr) *error = reader.Error();
    return false;
  }

  /// A default-constructed record overwritten from `text`, or nothing on error.
  template <HasFields T>
  static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
    std::optional<T> record(std::in_place);
    if (!FromJsonOverwrite(text, *record, error)) return std::nullopt;
    return record;
  }
};

}  // namespace engine
