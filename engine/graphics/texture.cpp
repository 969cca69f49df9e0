/*
 * Registers the texture base type under the name "Engine.Texture".
 */
#include "engine/graphics/texture.h"

ENGINE_REGISTER_TYPE(engine::Texture, "Engine.Texture")
