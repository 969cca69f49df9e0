// AnimatorStateInfo: what an animator reports of the state it is in: the state's name hashes
// (Animator::StringToHash of its name, and of "Base Layer." followed by it), its tag's hash, its
// time over its clip's length (above 1 after loops), the clip's length, and the speeds.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {
/// FNV-1a of the UTF-8 bytes, as a signed 32-bit number.
constexpr int32_t AnimatorNameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}
}  // namespace detail

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;
  int32_t tagHash = 0;
  float normalizedTime = 0.0f;
  float length = 0.0f;
  /// The state's own speed; the animator's speed multiplies it.
  float speed = 1.0f;
  float speedMultiplier = 1.0f;
  bool loop = false;

  /// The state's name, bare or with its layer ("Base Layer.Pressed").
  bool IsName(std::string_view name) const {
    const int32_t hash = detail::AnimatorNameHash(name);
    return hash == shortNameHash || hash == fullPathHash;
  }
  bool IsTag(std::string_view tag) const { return detail::AnimatorNameHash(tag) == tagHash; }
};

}  // namespace engine
