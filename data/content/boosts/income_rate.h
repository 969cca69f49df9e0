// IncomeRate: multiplies all income by `rate` while it runs, and speeds the music up by
// `musicSpeed` - 1 for as long.
#pragma once

#include "data/content/boosts/temporal_boost.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class IncomeRate : public TemporalBoost {
  ENGINE_TYPE(IncomeRate, TemporalBoost)
 public:
  float rate = 2;
  float musicSpeed = 1.1f;

  template <class V>
  void Fields(V& v) {
    TemporalBoost::Fields(v);
    v("rate", rate);
    v("musicSpeed", musicSpeed);
  }

  float Rate() const { return rate; }
  float ActivationMusicSpeed() const { return musicSpeed; }

  BoostType Type() const override { return BoostType::IncomeRate; }
  /// As ModalTitle.
  std::string ButtonTitle() const override;
  /// As ModalBody.
  std::string ButtonHint() const override;
  /// The major label, " ×" and the rate with no decimals.
  std::string ModalTitle() const override;
  /// The duration.
  std::string ModalBody() const override;
};

}  // namespace Data::Boosts
