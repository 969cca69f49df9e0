/*
 * Registers the element type with the engine under its string name.
 */
#include "data/content/element.h"

ENGINE_REGISTER_TYPE(Data::Element, "Data.Element")
