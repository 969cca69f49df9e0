/*
 * Registers the decoration preset type with the engine under its string name.
 */
#include "data/content/decoration.h"

ENGINE_REGISTER_TYPE(Data::Decoration, "Data.Decoration")
