/*
 * Keeps the reader's state between fields: the path for error messages, the first error, and the
 * member lookups that the checking pass records and the assigning pass replays.
 */
#include "engine/core/json_reader.h"

#include <algorithm>

namespace engine {

std::string JsonReader::Path() const {
  std::string path;
  for (const Segment& segment : path_) {
    if (segment.isIndex) {
      path.push_back('[');
      path.append(std::to_string(segment.index));
      path.push_back(']');
    } else {
      if (!path.empty()) path.push_back('.');
      path.append(segment.name);
    }
  }
  return path;
}

bool JsonReader::Fail(std::string_view message) {
  // The first failure wins, so callers passing false up the stack can't overwrite its more precise
  // path.
  if (!error_.empty()) return false;
  error_ = Path();
  if (!error_.empty()) error_.append(": ");
  error_.append(message);
  return false;
}

const nlohmann::json* JsonReader::Find(const nlohmann::json& object, const char* name) {
  // Names are compared as pointers, which is enough because both passes walk the same Fields list.
  // A mismatch still uses up its entry and falls through to a normal search.
  if (applying_ && replayed_ < lookups_.size()) {
    const Lookup& lookup = lookups_[replayed_++];
    if (lookup.object == &object && lookup.name == name) return lookup.member;
  }
  const auto found = object.find(std::string_view(name));
  const nlohmann::json* member = found == object.end() ? nullptr : &*found;
  if (!applying_) lookups_.push_back({&object, name, member});
  return member;
}

bool JsonReader::FailUnknownMember(const nlohmann::json& object,
                                   const std::vector<std::string_view>& names) {
  for (const auto& member : object.items()) {
    if (std::find(names.begin(), names.end(), member.key()) != names.end()) continue;
    path_.push_back({member.key(), 0, false});
    Fail("unknown member");
    path_.pop_back();
    return false;
  }
  return true;
}

}  // namespace engine
