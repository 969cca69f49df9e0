// StateBehaviourDescription: a state machine behaviour as content describes it: {"type":
// "UI.Buttons.ButtonStateDisabled", ...its fields}. Reading checks that the type is a
// registered StateMachineBehaviour and that its fields read; each animator makes its own
// instance from it (Instantiate). Fields take plain values: references read as none.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/json_utility.h"

namespace engine {

struct StateBehaviourDescription {
  nlohmann::json description = nlohmann::json::object();

  /// A new instance with the described fields; null (logged) when the type is gone.
  std::unique_ptr<StateMachineBehaviour> Instantiate() const;
};

template <>
struct JsonFieldCodec<StateBehaviourDescription> {
  static void Write(JsonWriter& writer, const StateBehaviourDescription& field);
  static bool Read(JsonReader& reader, const nlohmann::json& value,
                   StateBehaviourDescription& field);
};

}  // namespace engine
