// IInitIndicator: a controller or data asset with a start-up step. It reports the end of that
// step through InitFramework::SetInitialized, which raises OnInitialized on every report.
#pragma once

#include "engine/core/event.h"

namespace Common {

class IInitIndicator {
 public:
  virtual ~IInitIndicator() = default;
  /// Raised each time the component reports initialisation, repeated reports included.
  virtual engine::Event& OnInitialized() = 0;
};

}  // namespace Common
