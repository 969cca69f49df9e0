// BoostButtonBaseOf: a boost button whose boost is set on the component, of kind B.
#pragma once

#include "engine/core/ref.h"
#include "ui/hud/boosts/boost_button_base.h"

namespace UI::Boosts {

template <class B>
class BoostButtonBaseOf : public BoostButtonBase {
 public:
  engine::Ref<B> boost;

  template <class V>
  void Fields(V& v) {
    BoostButtonBase::Fields(v);
    v("boost", boost);
  }

  B* BoostConcrete() const { return boost.Get(); }
  Data::Boosts::Boost* Boost() const override { return boost.Get(); }
};

}  // namespace UI::Boosts
