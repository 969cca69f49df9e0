/*
 * Registers DataAsset, TextAsset and Template with the type system under their "Engine." names.
 */
#include "engine/core/data_asset.h"

#include "engine/core/template.h"
#include "engine/core/type_registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(DataAsset, "Engine.DataAsset")
ENGINE_REGISTER_TYPE(TextAsset, "Engine.TextAsset")
ENGINE_REGISTER_TYPE(Template, "Engine.Template")

}  // namespace engine
