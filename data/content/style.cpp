/*
 * Registers the interface style type with the engine under its string name.
 */
#include "data/content/style.h"

ENGINE_REGISTER_TYPE(Data::Style, "Data.Style")
