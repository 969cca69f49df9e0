// MoneyHard: grants `amount` of hard currency at once.
#pragma once

#include "data/content/boosts/boost.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class MoneyHard : public Boost {
  ENGINE_TYPE(MoneyHard, Boost)
 public:
  double amount = 0;

  template <class V>
  void Fields(V& v) {
    Boost::Fields(v);
    v("amount", amount);
  }

  double Amount() const { return amount; }

  BoostType Type() const override { return BoostType::MoneyHard; }
  /// The amount with no decimals.
  std::string ButtonTitle() const override;
  /// The minor label keyed by the asset's own name.
  std::string ButtonHint() const override;
  /// As ButtonHint.
  std::string ModalTitle() const override;
  /// As ButtonTitle.
  std::string ModalBody() const override;
};

}  // namespace Data::Boosts
