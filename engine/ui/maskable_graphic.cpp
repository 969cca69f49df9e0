/*
 * Only registers the type; the class itself is defined inline.
 */
#include "engine/ui/maskable_graphic.h"

ENGINE_REGISTER_TYPE(engine::ui::MaskableGraphic, "Engine.UI.MaskableGraphic")
