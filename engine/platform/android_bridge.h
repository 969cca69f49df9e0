// AndroidBridge: static calls into Java classes of the platform, with the current activity as
// the usual first argument, the way the engine's Android player reaches closed libraries. A call
// names its class and method and passes its arguments in order; a Java exception comes back as
// `threw` with its stack trace instead of a result. Only what the calls exchange here exists:
// null, bool, int, text and object handles.
//
// One bridge per engine (InstalledClient), installed by the app; without one there is no Java
// side at all and callers behave as if every call threw. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/installed_client.h"

namespace engine {

/// A Java object passed back and forth by handle (the current activity).
struct JavaObject {
  std::string className;
  uint64_t handle = 0;
  bool operator==(const JavaObject&) const = default;
};

/// A Java argument or result: null, boolean, int, String or an object.
using JavaValue = std::variant<std::monostate, bool, int32_t, std::string, JavaObject>;

struct JavaCallResult {
  bool threw = false;
  std::string stackTrace;  ///< The exception's trace when `threw`.
  JavaValue value;         ///< Null for void methods and after an exception.

  /// The result as bool / int / text, or `fallback` when it holds another kind.
  bool AsBool(bool fallback = false) const;
  int32_t AsInt(int32_t fallback = 0) const;
  /// Null (absent) for a null result or another kind.
  const std::string* AsString() const;
};

class AndroidBridge : public InstalledClient<AndroidBridge> {
 public:
  virtual ~AndroidBridge() = default;

  /// The activity the player runs in ("currentActivity" of the player class).
  virtual JavaObject CurrentActivity() = 0;
  virtual JavaCallResult CallStatic(std::string_view className, std::string_view method,
                                    const std::vector<JavaValue>& args) = 0;
};

}  // namespace engine
