// IState: the read-only view of a saved-state copy that the conflict choice shows.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "data/progress/state_source.h"

namespace Data::progress {

class IState {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~IState() = default;
  virtual StateSource Source() const = 0;
  virtual const std::vector<std::string>& OwnedBuildings() const = 0;
  virtual int32_t MoneyHard() const = 0;
  virtual TimePoint ChangeTime() const = 0;
};

}  // namespace Data::progress
