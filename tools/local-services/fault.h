// Failure injection settings: which service misbehaves, and how. A fault applies to every request
// whose path starts with its route prefix; the longest matching prefix wins.
#pragma once

#include <string>

namespace local_services {

enum class Service {
  kGameServer,  ///< the HTTPS game server API
  kWebApi,      ///< the maker's plain HTTP web API
};

struct Fault {
  /// Wait this long before answering (or before applying the other parts of the fault).
  int delayMs = 0;
  /// When non-zero, answer with this status and an error body instead of the real answer.
  int errorStatus = 0;
  /// Answer 200 with a body that is neither JSON nor what the route returns.
  bool garbage = false;
  /// Answer 200 with an empty body.
  bool emptyBody = false;
  /// The web API's currency rates: a successful reply without its "rates" member.
  bool noRates = false;
  /// The web API's currency rates: every rate that is a whole number written as one ("EUR": 1),
  /// as the rates service the maker proxies writes them.
  bool wholeNumberRates = false;
};

/// The exact text of a garbage answer, so tests can recognise it.
inline constexpr const char* kGarbageBody = "<html>\x01garbage{{ not json";

}  // namespace local_services
