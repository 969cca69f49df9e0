// PassiveIncome: pays at once the income of `duration` seconds at the offline rate. As a time
// machine it only reads differently. The amount comes from the income controller, a later layer,
// through IncomeForDuration: that controller installs the hook when it starts and clears it when
// it goes, so a boost shown without one reads 0.
#pragma once

#include <functional>

#include "data/content/boosts/boost.h"
#include "engine/core/per_engine.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class PassiveIncome : public Boost {
  ENGINE_TYPE(PassiveIncome, Boost)
 public:
  /// The income of all owned buildings over `duration` seconds, at the offline rate when
  /// `offline`.
  using IncomeForDuration = std::function<double(double duration, bool offline)>;

  bool isTimeMachine = false;
  double duration = 60;  ///< Seconds of income paid.

  template <class V>
  void Fields(V& v) {
    Boost::Fields(v);
    v("isTimeMachine", isTimeMachine);
    v("duration", duration);
  }

  bool IsTimeMachine() const { return isTimeMachine; }
  double Duration() const { return duration; }
  /// 0 without an income hook, else the hook's income over `duration` at the offline rate.
  double MoneySoftAmount() const;

  /// Installs (or, with an empty function, removes) the income controller's hook.
  static void SetIncomeForDuration(IncomeForDuration hook);

  BoostType Type() const override { return BoostType::PassiveIncome; }
  /// "TimeMachine" for a time machine, else "MoneySoft".
  std::string TypeName() const override;
  /// The duration.
  std::string ButtonTitle() const override;
  /// The amount in postfix notation.
  std::string ButtonHint() const override;
  /// The minor label as a format, with the duration for {0}.
  std::optional<std::string> ModalHint() const override;
  /// The amount in postfix notation.
  std::string ModalBody() const override;

 private:
  /// The running engine's hook: a new engine starts without one.
  inline static engine::PerEngineHook<double(double, bool)> incomeForDuration_;
};

}  // namespace Data::Boosts
