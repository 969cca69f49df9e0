// StateColors: two colours set on an object for whoever reads them (templates hold them).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"

class StateColors : public engine::Behaviour {
  ENGINE_TYPE(StateColors, engine::Behaviour)

 public:
  engine::Color colorA = engine::Color::black;
  engine::Color colorB = engine::Color::white;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("colorA", colorA);
    v("colorB", colorB);
  }
};
