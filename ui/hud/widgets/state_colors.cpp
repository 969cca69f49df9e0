#include "ui/hud/widgets/state_colors.h"

ENGINE_REGISTER_TYPE(StateColors, "StateColors")
