// JsonReader: reads a parsed JSON document into a record's fields, all or nothing. A first pass
// only checks every value against its field's type, a second assigns, so a document with one
// bad value changes nothing. Members are matched by name; absent members keep their value and
// unknown ones are ignored (or rejected, when strict). Errors name the member path, as in
// "slots[2].version: expected integer".
//
// Field types are dispatched through JsonFieldCodec, which other headers may specialise.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/json_text.h"

namespace engine {

class JsonReader;
class JsonWriter;

/// How one field type is written and read. json_utility.h defines it for records (HasFields),
/// bool, integers, enums (as their underlying integer), float, double, std::string and
/// std::vector; another header adds a type with a full or partial specialisation:
///
///   template <>
///   struct JsonFieldCodec<AssetRef> {
///     static void Write(JsonWriter& writer, const AssetRef& field);
///     static bool Read(JsonReader& reader, const nlohmann::json& value, AssetRef& field);
///   };
///
/// Read runs twice for each value: while `reader.Applying()` is false it must leave `field`
/// alone and report every error (through `reader.Fail`, returning false); once it is true it
/// assigns and must not fail. Nested values go through `reader.ReadMember`/`ReadElement`, so
/// that errors carry their path.
template <class T, class = void>
struct JsonFieldCodec;

class JsonReader {
 public:
  /// What custom codecs need beyond the text (the scene being built, the resources). Codecs
  /// that use one cast `UserContext()` to the type their caller passed.
  class Context {
   public:
    virtual ~Context() = default;
  };

  /// `strict` makes unknown members an error (the content check).
  explicit JsonReader(bool strict = false, Context* context = nullptr)
      : strict_(strict), context_(context) {}

  /// Reads `document`, which must be an object, into `record`. Returns false and changes
  /// nothing when any value is wrong; Error() then says where and why. This runs both passes:
  /// codecs read nested values with ReadMember, ReadElement and ReadFields instead.
  template <HasFields T>
  bool Read(const nlohmann::json& document, T& record);

  /// Parses `text` (bare or quoted non-finite tokens allowed) and reads it as Read does.
  template <HasFields T>
  bool ReadText(std::string_view text, T& record);

  /// False in the checking pass, true in the assigning pass.
  bool Applying() const { return applying_; }
  bool Strict() const { return strict_; }
  Context* UserContext() const { return context_; }

  /// The path of the value being read: "slots[2].version".
  std::string Path() const;
  /// The first failure of the last Read, "path: message"; empty after a success.
  const std::string& Error() const { return error_; }
  /// Records `message` at the current path (unless a failure is already recorded); returns false.
  bool Fail(std::string_view message);

  /// Reads `value` into `field` through its codec, with `.name` added to the path.
  template <class T>
  bool ReadMember(std::string_view name, const nlohmann::json& value, T& field);
  /// Reads `value` into `field` through its codec, with `[index]` added to the path.
  template <class T>
  bool ReadElement(size_t index, const nlohmann::json& value, T& field);
  /// Reads the members of `object` into the matching fields of `record` (the record codec).
  template <HasFields T>
  bool ReadFields(const nlohmann::json& object, T& record);

 private:
  struct Segment {
    std::string_view name;
    size_t index = 0;
    bool isIndex = false;
  };
  // One member lookup of the checking pass, replayed by the assigning pass.
  struct Lookup {
    const nlohmann::json* object;
    const char* name;
    const nlohmann::json* member;
  };

  // The member `name` of `object`, or null. The assigning pass replays the checking pass's
  // lookups, each confirmed by object and name, so only one pass searches.
  const nlohmann::json* Find(const nlohmann::json& object, const char* name);
  // Fails on the first member of `object` that names none of the fields.
  bool FailUnknownMember(const nlohmann::json& object, const std::vector<std::string_view>& names);

  bool strict_;
  Context* context_;
  bool applying_ = false;
  std::vector<Segment> path_;
  std::string error_;
  std::vector<Lookup> lookups_;
  size_t replayed_ = 0;
};

template <HasFields T>
bool JsonReader::Read(const nlohmann::json& document, T& record) {
  error_.clear();
  path_.clear();
  lookups_.clear();
  applying_ = false;
  if (!ReadFields(document, record)) return false;
  applying_ = true;
  replayed_ = 0;
  const bool ok = ReadFields(document, record);
  applying_ = false;
  return ok;
}

template <HasFields T>
bool JsonReader::ReadText(std::string_view text, T& record) {
  nlohmann::json document;
  std::string parseError;
  if (!JsonText::Parse(text, document, &parseError)) {
    path_.clear();
    error_ = std::move(parseError);
    return false;
  }
  return Read(document, record);
}

template <class T>
bool JsonReader::ReadMember(std::string_view name, const nlohmann::json& value, T& field) {
  path_.push_back({name, 0, false});
  const bool ok = JsonFieldCodec<T>::Read(*this, value, field);
  path_.pop_back();
  return ok;
}

template <class T>
bool JsonReader::ReadElement(size_t index, const nlohmann::json& value, T& field) {
  path_.push_back({{}, index, true});
  const bool ok = JsonFieldCodec<T>::Read(*this, value, field);
  path_.pop_back();
  return ok;
}

template <HasFields T>
bool JsonReader::ReadFields(const nlohmann::json& object, T& record) {
  if (!object.is_object()) return Fail("expected object");
  bool ok = true;
  size_t matched = 0;
  auto visit = [&](const char* name, auto& field) {
    if (!ok) return;
    const nlohmann::json* member = Find(object, name);
    if (member == nullptr) return;
    ++matched;
    ok = ReadMember(name, *member, field);
  };
  record.Fields(visit);
  if (ok && strict_ && !applying_ && matched != object.size()) {
    std::vector<std::string_view> names;
    auto collect = [&names](const char* name, auto&) { names.push_back(name); };
    record.Fields(collect);
    ok = FailUnknownMember(object, names);
  }
  return ok;
}

}  // namespace engine
