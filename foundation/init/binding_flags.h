// BindingFlags: the visibilities a field search takes (CollectNestedTypes). Only instance
// fields are ever listed, so visibility is all there is to choose.
#pragma once

#include <cstdint>

namespace Common {

enum class BindingFlags : uint32_t {
  None = 0,
  Public = 1u << 0,
  NonPublic = 1u << 1,
  All = Public | NonPublic,
};

constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
  return static_cast<BindingFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

/// True when `flags` takes a field of visibility `visibility`.
constexpr bool Takes(BindingFlags flags, BindingFlags visibility) {
  return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(visibility)) != 0;
}

}  // namespace Common
