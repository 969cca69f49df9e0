#include "gameplay/world/controller_steps.h"

#include <algorithm>

#include "foundation/sync_time.h"
#include "gameplay/world/gameplay_controller.h"

namespace Gameplay {

namespace {

// The gameplay's own controllers, by rank (see the header).
std::vector<ControllerStep> Table() {
  return {
      {5, "SyncTime",
       [](GameplayController&) {
         if (Common::SyncTime* clock = Common::SyncTime::Instance()) clock->Sync();
       }},
  };
}

}  // namespace

std::vector<ControllerStep>& ControllerSteps::Registered() {
  // A function-local static is built on first use, so registrars in other source files can add
  // steps during static initialisation, whatever order those files are initialised in.
  static std::vector<ControllerStep> registered;
  return registered;
}

void ControllerSteps::Add(ControllerStep step) {
  Registered().push_back(std::move(step));
}

std::vector<ControllerStep> ControllerSteps::All() {
  std::vector<ControllerStep> steps = Table();
  steps.insert(steps.end(), Registered().begin(), Registered().end());
  // Table ranks 1, 2, 3, 5, 6, 10 with registered 4 and 7 become 1 to 7, then 10. Stability keeps
  // table steps ahead of registered ones of equal rank.
  std::stable_sort(
      steps.begin(), steps.end(),
      [](const ControllerStep& a, const ControllerStep& b) { return a.rank < b.rank; });
  return steps;
}

}  // namespace Gameplay
