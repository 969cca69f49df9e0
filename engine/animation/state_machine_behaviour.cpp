/*
 * Registers the base type that DescribedType compares described types with.
 */
#include "engine/animation/state_machine_behaviour.h"

namespace engine {

ENGINE_REGISTER_TYPE(StateMachineBehaviour, "Engine.StateMachineBehaviour")

}  // namespace engine
