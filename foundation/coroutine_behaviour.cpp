/*
 * Registers the class with the engine under the name "Common.CoroutineBehaviour".
 */
#include "foundation/coroutine_behaviour.h"

ENGINE_REGISTER_TYPE(Common::CoroutineBehaviour, "Common.CoroutineBehaviour")
