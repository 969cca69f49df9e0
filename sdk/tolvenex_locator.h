// TolvenexLocator: how the game obtains the SDK facade. The first call finds the SDK object
// (TolvenexPlugin) among the loaded objects; without one it warns once and hands out a
// DummyPlugin. The answer is kept for the rest of the engine's run, so a scene without the SDK
// object keeps the dummy even if one appears later.
#pragma once

#include "sdk/consent/user_privacy.h"
#include "sdk/i_tolvenex.h"

namespace Tolvenex {

class TolvenexLocator {
 public:
  static ITolvenex& getPlugin();
  /// The consent answers' holder, created empty on first use.
  static UserPrivacy& UserPrivacyData();
};

}  // namespace Tolvenex
