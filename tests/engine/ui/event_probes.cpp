/*
 * Registers the three test components and holds the one journal that the event handlers write to.
 */
#include "tests/engine/ui/event_probes.h"

ENGINE_REGISTER_TYPE(ui_test::HitArea, "Tests.HitArea")
ENGINE_REGISTER_TYPE(ui_test::PressProbe, "Tests.PressProbe")
ENGINE_REGISTER_TYPE(ui_test::DragProbe, "Tests.DragProbe")

namespace ui_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

}  // namespace ui_test
