// AndroidJava: the Java side of the Android player as the game's services reach it: static
// fields of platform classes, the current activity's system services ("vibrator", "audio"),
// classes by name, and methods of those objects called by name (the SDK's AndroidBridge makes
// only static calls into the maker's library). A call that throws comes back as `threw`. Only
// the argument kinds these calls pass exist. One per engine (InstalledClient); without one
// (every platform but Android) there is no Java side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/installed_client.h"

namespace engine {

/// A Java object or class held by the player, by handle.
struct JavaHandle {
  std::string className;
  uint64_t handle = 0;
  bool operator==(const JavaHandle&) const = default;
};

using JavaArgument =
    std::variant<int32_t, int64_t, std::vector<int64_t>, std::vector<int32_t>, JavaHandle>;

struct JavaResult {
  bool threw = false;
  std::variant<std::monostate, bool, int32_t, JavaHandle> value;
  bool AsBool() const { return std::holds_alternative<bool>(value) && std::get<bool>(value); }
  int32_t AsInt() const {
    return std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : 0;
  }
  std::optional<JavaHandle> AsObject() const {
    if (!std::holds_alternative<JavaHandle>(value)) return std::nullopt;
    return std::get<JavaHandle>(value);
  }
};

class AndroidJava : public InstalledClient<AndroidJava> {
 public:
  virtual ~AndroidJava() = default;

  virtual int32_t GetStaticInt(std::string_view className, std::string_view field) = 0;
  /// The current activity's getSystemService(name); absent when it has none.
  virtual std::optional<JavaHandle> GetSystemService(std::string_view name) = 0;
  virtual std::optional<JavaHandle> FindClass(std::string_view className) = 0;
  /// An instance method, or a static one when `target` is a class.
  virtual JavaResult Call(const JavaHandle& target, std::string_view method,
                          const std::vector<JavaArgument>& args) = 0;
};

}  // namespace engine
