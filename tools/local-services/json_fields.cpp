/*
 * Decodes JSON request text into typed values and writes JSON back out in one fixed layout.
 * ParseBody or ParseObjectText turns raw text into a document, and the Read functions then pull
 * single fields from an object, all going through FindField for the lookup. Failures travel as a
 * false or empty result plus a message, so malformed input raises no exception here. Reserialise
 * and HoldsNul walk a finished value recursively and rely on the depth limit applied while
 * parsing.
 */
#include "tools/local-services/json_fields.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

namespace local_services {
namespace {

using nlohmann::json;

// Drops each underscore and uppercases the character after it, so "user_id" becomes "userId". A
// name without underscores comes back unchanged, which FindField relies on.
std::string CamelCase(std::string_view snake) {
  std::string out;
  bool upper = false;
  for (char c : snake) {
    if (c == '_') {
      upper = true;
    } else {
      out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
      upper = false;
    }
  }
  return out;
}

// The offending value is quoted in the message. The replace handler matters because a plain dump
// throws on a string that is not valid UTF-8.
std::string TypeError(std::string_view name, std::string_view type, const json& value) {
  return "proto: invalid value for " + std::string(type) + " field " + std::string(name) + ": " +
         value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Deeper documents are refused so that recursive serialisation stays within the stack.
constexpr int kMaxDepth = 128;

}  // namespace

// Unlike ParseBody, this does not track repeated keys: the parser keeps the last one. On failure
// out is not written.
bool ParseObjectText(std::string_view text, json* out) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '{') return false;
  bool tooDeep = false;
  // Returning true keeps every element. Depth is only flagged here and judged after the parse,
  // which runs to the end of the text either way.
  const json::parser_callback_t callback = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return true;
  };
  json parsed = json::parse(text, callback, false);
  if (parsed.is_discarded() || tooDeep || !parsed.is_object()) return false;
  *out = std::move(parsed);
  return true;
}

std::optional<json> ParseBody(std::string_view body, std::string* error) {
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return json::object();
  // Tracks the keys of every open object so that a repeated field is caught.
  std::vector<std::set<std::string>> open;
  bool repeated = false;
  bool tooDeep = false;
  // Each object_start pushes a fresh key set and each object_end pops it, so keys are compared
  // only within their own object. {"a":{"x":1},"b":{"x":2}} passes, while {"a":1,"a":2} sets
  // repeated. The parsed document could not show this afterwards, since it holds just one entry
  // per key.
  const json::parser_callback_t callback = [&](int depth, json::parse_event_t event, json& parsed) {
    if (depth > kMaxDepth) tooDeep = true;
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
    if (event == json::parse_event_t::key && !open.empty() &&
        !open.back().insert(parsed.get<std::string>()).second) {
      repeated = true;
    }
    return true;
  };
  json parsed = json::parse(body, callback, false);
  // Syntax and depth are checked first because a discarded document has no meaningful type, so the
  // later messages describe only well-formed JSON.
  if (parsed.is_discarded() || tooDeep) {
    *error = "proto: syntax error: invalid JSON";
    return std::nullopt;
  }
  if (repeated) {
    *error = "proto: duplicate field";
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    *error = "proto: syntax error: expected an object";
    return std::nullopt;
  }
  return parsed;
}

// False means a conflict, not absence: a missing field returns true with a null out, so callers
// must test both. The pointer refers into object and is valid only while object lives unchanged.
bool FindField(const json& object, std::string_view snakeName, const json** out,
               std::string* error) {
  *out = nullptr;
  if (!object.is_object()) return true;
  const auto snake = object.find(std::string(snakeName));
  const std::string camel = CamelCase(snakeName);
  // A single-word name has one spelling. Looking it up twice would find the same entry both times
  // and report it as a duplicate.
  const auto camelIt = camel == snakeName ? object.end() : object.find(camel);
  // This runs before the null check, so both spellings together are refused even when one of them
  // is null.
  if (snake != object.end() && camelIt != object.end()) {
    *error = "proto: duplicate field " + camel;
    return false;
  }
  if (snake != object.end()) *out = &*snake;
  if (camelIt != object.end()) *out = &*camelIt;
  // An explicit null reads as absent, as the gateway treats it.
  if (*out && (*out)->is_null()) *out = nullptr;
  return true;
}

bool ReadString(const json& object, std::string_view snakeName, std::string* out,
                std::string* error) {
  const json* field = nullptr;
  if (!FindField(object, snakeName, &field, error)) return false;
  if (!field) return true;
  if (!field->is_string()) {
    *error = TypeError(snakeName, "string", *field);
    return false;
  }
  *out = field->get<std::string>();
  return true;
}

// Accepts three JSON forms in turn; a value that fits none of them falls through to the shared
// type error at the end.
bool ReadInt(const json& object, std::string_view snakeName, std::optional<int64_t>* out,
             std::string* error) {
  const json* field = nullptr;
  if (!FindField(object, snakeName, &field, error)) return false;
  if (!field) return true;
  if (field->is_number_integer()) {
    // The parser stores non-negative literals as unsigned, so 2147483647 passes and 2147483648 is
    // refused here, before the conversion to a signed type.
    if (field->is_number_unsigned() && field->get<uint64_t>() > uint64_t(INT32_MAX)) {
      *error = TypeError(snakeName, "int32", *field);
      return false;
    }
    *out = field->get<int64_t>();
    return true;
  }
  if (field->is_number_float()) {
    const double value = field->get<double>();
    // The round trip through an integer detects a fraction: 7.0 is taken as 7, while 7.5 truncates
    // to 7, differs and is refused.
    if (value == double(int64_t(value)) && value >= INT32_MIN && value <= INT32_MAX) {
      *out = int64_t(value);
      return true;
    }
  }
  if (field->is_string()) {
    const std::string& text = field->get_ref<const std::string&>();
    int64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole string must be consumed: "12" is accepted, but "12a" stops at the letter and ""
    // yields no number, so both are refused.
    if (code == std::errc() && end == text.data() + text.size() && !text.empty()) {
      *out = value;
      return true;
    }
  }
  *error = TypeError(snakeName, "int32", *field);
  return false;
}

bool ReadStringMap(const json& object, std::string_view snakeName,
                   std::map<std::string, std::string>* out, std::string* error) {
  const json* field = nullptr;
  if (!FindField(object, snakeName, &field, error)) return false;
  if (!field) return true;
  if (!field->is_object()) {
    *error = TypeError(snakeName, "map", *field);
    return false;
  }
  // Entries are gathered in a local map so that a bad value halfway through leaves out as it was.
  // On success the old contents are replaced, not merged, and an empty object gives an empty map.
  std::map<std::string, std::string> values;
  for (const auto& [name, value] : field->items()) {
    if (!value.is_string()) {
      *error = TypeError(snakeName, "map", *field);
      return false;
    }
    values[name] = value.get<std::string>();
  }
  *out = std::move(values);
  return true;
}

// Recurses through containers and leaves scalars to the library. For example {"bb":1,"a":[1,2]}
// becomes {"a": [1, 2], "bb": 1}.
std::string Reserialise(const json& value) {
  if (value.is_object()) {
    std::vector<std::string> keys;
    for (const auto& item : value.items())
      keys.push_back(item.key());
    // Length decides first and bytes only break ties, so "b" sorts before "aa", and "aa" before
    // "ab".
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string out = "{";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i > 0) out += ", ";
      out += json(keys[i]).dump(-1, ' ', false, json::error_handler_t::replace);
      out += ": ";
      out += Reserialise(value.at(keys[i]));
    }
    return out + "}";
  }
  if (value.is_array()) {
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ", ";
      out += Reserialise(value[i]);
    }
    return out + "]";
  }
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool HoldsNul(const json& value) {
  const auto nul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
  if (value.is_string()) return nul(value.get_ref<const std::string&>());
  if (value.is_object()) {
    for (const auto& item : value.items()) {
      if (nul(item.key()) || HoldsNul(item.value())) return true;
    }
  }
  if (value.is_array()) {
    for (const json& element : value) {
      if (HoldsNul(element)) return true;
    }
  }
  return false;
}

}  // namespace local_services
