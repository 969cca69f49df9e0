// GuardedCall: runs a call that must not take its caller down; what it throws is logged at
// exception level as "<what> threw: <message>" and goes no further.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine {

template <class F>
void GuardedCall(std::string_view what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(std::string(what) + " threw: " + e.what());
  } catch (...) {
    Log::Exception(std::string(what) + " threw an unknown exception.");
  }
}

}  // namespace engine
