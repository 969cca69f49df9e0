// DelayShow: hides its objects whenever it is enabled and shows them `Delay` seconds of scaled
// time later (the consent page's deny button waits this way).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class DelayShow : public engine::Behaviour {
  ENGINE_TYPE(DelayShow, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> delayShown;
  float Delay = 0;

  template <class V>
  void Fields(V& v) {
    v("delayShown", delayShown);
    v("Delay", Delay);
  }

  void OnEnable() override;
  void Show();
};

}  // namespace Tolvenex
