#include "ui/hud/widgets/destroy_self.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(Utils::DestroySelf, "Utils.DestroySelf")

namespace Utils {

void DestroySelf::Destroy() {
  engine::Object::Destroy(&gameObject());
}

}  // namespace Utils
