// BoostModal: the default boost window, and the opener of every boost window. A boost type may
// have its own template at "UI/Modals/Boost{type}Modal"; the window made is the one that
// template carries (the passive-income template makes a BoostPassiveIncomeModal), so each
// window receives its boost and the way already chosen. Other types open "UI/Modals/BoostModal".
#pragma once

#include <string>

#include "data/content/boosts/boost.h"
#include "engine/core/type_registration.h"
#include "ui/overlays/modals/boost_modal_base.h"

namespace UI::Modals {

class BoostModal : public BoostModalBase<BoostModal, Data::Boosts::Boost> {
  ENGINE_TYPE(BoostModal, Modal<BoostModal>)

 public:
  template <class V>
  void Fields(V& v) {
    BoostModalBase::Fields(v);
  }
  static void Describe(engine::TypeBuilder<BoostModal>& t) { t.Method("Hide", &BoostModal::Hide); }

  /// "UI/Modals/Boost{0}Modal" with the boost type's name.
  static std::string TypePath(const Data::Boosts::Boost& boost);
  /// The boost's window, holding it with `preactivatedCause`; null when no template holds a
  /// window for it.
  static IBoostModal* Show(Data::Boosts::Boost& boost, Pledge preactivatedCause);
};

}  // namespace UI::Modals
