/*
 * Registers the marker type with the engine and adds nothing else.
 */
#include "gameplay/environment/gravity_controller.h"

ENGINE_REGISTER_TYPE(Gameplay::GravityController, "Gameplay.GravityController")
