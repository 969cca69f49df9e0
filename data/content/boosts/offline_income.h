// OfflineIncome: while it runs, `addDuration` seconds are added to the counted offline time.
#pragma once

#include "data/content/boosts/temporal_boost.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class OfflineIncome : public TemporalBoost {
  ENGINE_TYPE(OfflineIncome, TemporalBoost)
 public:
  double addDuration = 3600;  ///< Seconds.

  template <class V>
  void Fields(V& v) {
    TemporalBoost::Fields(v);
    v("addDuration", addDuration);
  }

  double AddDuration() const { return addDuration; }

  BoostType Type() const override { return BoostType::OfflineIncome; }
  /// The major label as a format, with the added time for {0}.
  std::string ButtonTitle() const override;
  /// The duration.
  std::string ButtonHint() const override;
  /// As ButtonTitle.
  std::string ModalTitle() const override;
  /// None.
  std::optional<std::string> ModalHint() const override { return std::nullopt; }
  /// The duration.
  std::string ModalBody() const override;
};

}  // namespace Data::Boosts
