/*
 * Forwards a routine to the singleton host, which Instance may find or create on demand.
 */
#include "foundation/singletons/coroutine_behaviour.h"

#include <utility>

#include "engine/log/log.h"

namespace Tolvenex::Helpers::Utils {

engine::Coroutine CoroutineBehaviour::Run(engine::Routine routine) {
  CoroutineBehaviour* host = Instance();
  if (!host) {
    engine::Log::Warning("CoroutineBehaviour is not available; the routine does not run.");
    // The empty handle tells the caller that nothing was started; the routine is dropped.
    return {};
  }
  return host->StartCoroutine(std::move(routine));
}

}  // namespace Tolvenex::Helpers::Utils

ENGINE_REGISTER_TYPE(Tolvenex::Helpers::Utils::CoroutineBehaviour,
                     "Tolvenex.Helpers.Utils.CoroutineBehaviour")
