// TemporalBoost: a boost that runs for `duration` seconds of the synchronised clock once
// activated; the boosts controller keeps the running ones.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class TemporalBoost : public Boost {
  ENGINE_TYPE(TemporalBoost, Boost)
 public:
  double duration = 60;  ///< Seconds.

  template <class V>
  void Fields(V& v) {
    Boost::Fields(v);
    v("duration", duration);
  }

  double Duration() const { return duration; }

 protected:
  TemporalBoost() = default;
};

}  // namespace Data::Boosts
