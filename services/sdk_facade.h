// The SDK facade as the services reach it: the locator's (a facade that does nothing when the
// scene set up no SDK object), unless a test has put a recording one in its place.
#pragma once

#include "sdk/i_tolvenex.h"

namespace Services {

Tolvenex::ITolvenex& Sdk();
/// Null goes back to the locator's.
void SetSdkForTesting(Tolvenex::ITolvenex* facade);

}  // namespace Services
