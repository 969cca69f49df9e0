// The consent flow's statics for one engine run.
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace Tolvenex {

class TolvenexConsentDialog;

struct ConsentRunState {
  engine::Ref<TolvenexConsentDialog> instance;
  std::string PersonalizationVariantName;
  bool IsFirstTimeReceived = false;
  bool ConsentDialogShown = false;
  std::string CountrySource;
};

}  // namespace Tolvenex
