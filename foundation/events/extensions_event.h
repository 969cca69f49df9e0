// ExtensionsEvent: subscribes a listener to a value's change event and brings it up to date in
// the same step. The subscription comes first, so a change raised by the listener's own first
// call reaches it through the event as well. A missing event still gets the initial call; a
// missing listener gets nothing.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsEvent {
 public:
  /// Adds `call` to `event` (when given) for as long as `owner` lives, then calls it once with
  /// `initialValue`. Returns the token of the subscription (empty when nothing was added).
  template <class T>
  static engine::ListenerToken AddListener(engine::TypedEvent<T>* event,
                                           const engine::Object& owner,
                                           std::type_identity_t<std::function<void(T)>> call,
                                           std::type_identity_t<T> initialValue) {
    engine::ListenerToken token;
    if (event && call) token = event->AddListener(owner, call);
    if (call) call(std::forward<T>(initialValue));
    return token;
  }

  /// As above for an event with two arguments.
  template <class T0, class T1>
  static engine::ListenerToken AddListener(engine::TypedEvent<T0, T1>* event,
                                           const engine::Object& owner,
                                           std::type_identity_t<std::function<void(T0, T1)>> call,
                                           std::type_identity_t<T0> initialValue0,
                                           std::type_identity_t<T1> initialValue1) {
    engine::ListenerToken token;
    if (event && call) token = event->AddListener(owner, call);
    if (call) call(std::forward<T0>(initialValue0), std::forward<T1>(initialValue1));
    return token;
  }

  /// Without an owner: for listeners that are not tied to an engine object's life.
  template <class T>
  static engine::ListenerToken AddListener(engine::TypedEvent<T>* event,
                                           std::type_identity_t<std::function<void(T)>> call,
                                           std::type_identity_t<T> initialValue) {
    engine::ListenerToken token;
    if (event && call) token = event->AddListener(call);
    if (call) call(std::forward<T>(initialValue));
    return token;
  }

  template <class T0, class T1>
  static engine::ListenerToken AddListener(engine::TypedEvent<T0, T1>* event,
                                           std::type_identity_t<std::function<void(T0, T1)>> call,
                                           std::type_identity_t<T0> initialValue0,
                                           std::type_identity_t<T1> initialValue1) {
    engine::ListenerToken token;
    if (event && call) token = event->AddListener(call);
    if (call) call(std::forward<T0>(initialValue0), std::forward<T1>(initialValue1));
    return token;
  }
};

}  // namespace Tolvenex::Helpers::Extensions
