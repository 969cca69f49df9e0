// The one include of OpenGL (through libepoxy, which finds the functions of whatever context is
// current). Only engine/render includes this; nothing above the engine ever sees GL.
#pragma once

#include <epoxy/gl.h>
