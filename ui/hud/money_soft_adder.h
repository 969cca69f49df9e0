// MoneySoftAdder: the soft-currency tap income. Each tap on the 3D view (bound to the gesture
// layer's OnTap in the scene) asks the income controller for one tap payment and shows it as
// a small swarm from the tap. Taps less than a second apart form a run; taps comboStart to
// comboFinish - 1 of every comboFinish in a run pay comboMultiplier times, the first of them
// with an "x2" label.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"

namespace UI {

class MoneySoftAdder : public engine::Behaviour {
  ENGINE_TYPE(MoneySoftAdder, engine::Behaviour)

 public:
  double comboMultiplier = 2.0;
  int32_t comboStart = 10;
  int32_t comboFinish = 15;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("comboMultiplier", comboMultiplier);
    v("comboStart", comboStart);
    v("comboFinish", comboFinish);
  }
  static void Describe(engine::TypeBuilder<MoneySoftAdder>& t) {
    t.Method("Add", &MoneySoftAdder::Add);
  }

  /// One tap at `screenPosition` (pixels).
  void Add(engine::Vector2 screenPosition);
  int32_t ComboCount() const { return comboCount; }

 private:
  int32_t comboCount = 0;
  float lastAddTime = -1e9f;
};

}  // namespace UI
