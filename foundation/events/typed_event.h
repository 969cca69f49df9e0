// The utility library's typed events: the engine's event under the library's names. They are
// aliases rather than subclasses so that an event field keeps the engine's content codec and
// shows listeners bound in content beside those added by code. Listeners added with an owner
// are skipped and forgotten once the owner is destroyed.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/math/vector2.h"

namespace Tolvenex::Helpers::Events {

/// An event with one, two or three arguments; the event without arguments is engine::Event.
template <class... Args>
using TypedEvent = engine::TypedEvent<Args...>;

using TypedEventBool = engine::TypedEvent<bool>;
using TypedEventInt = engine::TypedEvent<int32_t>;
using TypedEventFloat = engine::TypedEvent<float>;
using TypedEventVector2 = engine::TypedEvent<engine::Vector2>;

}  // namespace Tolvenex::Helpers::Events
