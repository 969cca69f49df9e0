// The utility library's persistent host for routines that must outlive the object that starts
// them. Only the library's own code runs routines here; the game has Common::CoroutineBehaviour.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Tolvenex::Helpers::Utils {

class CoroutineBehaviour : public Singletons::SingletonBehaviour<CoroutineBehaviour> {
  ENGINE_TYPE(CoroutineBehaviour, Singletons::SingletonBehaviour<CoroutineBehaviour>)
 public:
  /// Starts `routine` on the instance. A null handle (and a warning) when there is no instance,
  /// which happens only while the application quits.
  static engine::Coroutine Run(engine::Routine routine);
};

}  // namespace Tolvenex::Helpers::Utils
