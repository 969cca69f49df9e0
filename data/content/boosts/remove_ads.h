// RemoveAds: no interstitial adverts while it runs.
#pragma once

#include "data/content/boosts/temporal_boost.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class RemoveAds : public TemporalBoost {
  ENGINE_TYPE(RemoveAds, TemporalBoost)
 public:
  template <class V>
  void Fields(V& v) {
    TemporalBoost::Fields(v);
  }

  BoostType Type() const override { return BoostType::RemoveAds; }
  /// The duration.
  std::string ButtonHint() const override;
  /// None.
  std::optional<std::string> ModalHint() const override { return std::nullopt; }
  /// The duration, first letter capitalised.
  std::string ModalBody() const override;
};

}  // namespace Data::Boosts
