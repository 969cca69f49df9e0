/*
 * Registers TextElement with the engine under its qualified type name.
 */
#include "foundation/localisation/text_element.h"

ENGINE_REGISTER_TYPE(Tolvenex::TextElement, "Tolvenex.TextElement")
