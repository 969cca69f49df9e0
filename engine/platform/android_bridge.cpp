#include "engine/platform/android_bridge.h"

namespace engine {

bool JavaCallResult::AsBool(bool fallback) const {
  const bool* v = std::get_if<bool>(&value);
  return v ? *v : fallback;
}

int32_t JavaCallResult::AsInt(int32_t fallback) const {
  const int32_t* v = std::get_if<int32_t>(&value);
  return v ? *v : fallback;
}

const std::string* JavaCallResult::AsString() const {
  return std::get_if<std::string>(&value);
}

}  // namespace engine
