// Currency: the game's two currencies. The numbers index stored balances, so they never change.
#pragma once

#include <cstdint>

namespace Common {

enum class Currency : int32_t {
  Soft = 0,
  Hard = 1,
};

}  // namespace Common
