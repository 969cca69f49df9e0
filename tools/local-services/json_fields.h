// Request decoding as the real server's gateway does it: strict JSON, no repeated fields, each
// field under its snake_case or lowerCamelCase name, unknown fields ignored, wrong types refused.
// Every reader returns false with a decoder message on a bad input and leaves `out` untouched
// when the field is absent.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace local_services {

/// An empty body reads as an empty object; anything but an object is refused.
std::optional<nlohmann::json> ParseBody(std::string_view body, std::string* error);
/// The field under `snakeName` or its lowerCamelCase spelling; null when absent. Giving both
/// spellings is a repeated field.
bool FindField(const nlohmann::json& object, std::string_view snakeName, const nlohmann::json** out,
               std::string* error);
bool ReadString(const nlohmann::json& object, std::string_view snakeName, std::string* out,
                std::string* error);
/// A number with an integral value, or a string holding one (as the gateway accepts both).
bool ReadInt(const nlohmann::json& object, std::string_view snakeName, std::optional<int64_t>* out,
             std::string* error);
bool ReadStringMap(const nlohmann::json& object, std::string_view snakeName,
                   std::map<std::string, std::string>* out, std::string* error);

/// True when `text` is strict JSON whose first non-space character is '{' (as the real server
/// checks a storage value); `out` then holds it. Absurdly deep nesting is refused too.
bool ParseObjectText(std::string_view text, nlohmann::json* out);

/// JSON text as the database's JSONB gives it back: object keys shortest first then bytewise,
/// ", " and ": " separators, duplicate keys collapsed to the last.
std::string Reserialise(const nlohmann::json& value);

/// True when a string or key anywhere in `value` holds a NUL character.
bool HoldsNul(const nlohmann::json& value);

}  // namespace local_services
