// IProgressDistribution: what the progress facade needs from the save distribution: start the
// save sources once, and stop and delete one source's copy on request.
#pragma once

#include "data/progress/state_source.h"

namespace Data::progress {

class IProgressDistribution {
 public:
  virtual ~IProgressDistribution() = default;
  virtual void Start() = 0;
  /// Stops that source's save loop and deletes its copy, without waiting for it.
  virtual void Delete(StateSource source) = 0;
};

}  // namespace Data::progress
