// The game's persistent host for routines that must outlive the object that starts them (the
// remote tables' download, a decoration purchase): they start on CoroutineBehaviour::Instance().
#pragma once

#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Common {

class CoroutineBehaviour
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<CoroutineBehaviour> {
  ENGINE_TYPE(CoroutineBehaviour,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<CoroutineBehaviour>)
};

}  // namespace Common
