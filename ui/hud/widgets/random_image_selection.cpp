#include "ui/hud/widgets/random_image_selection.h"

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/ui/image.h"

ENGINE_REGISTER_TYPE(Utils::RandomImageSelection, "Utils.RandomImageSelection")

namespace Utils {

void RandomImageSelection::Awake() {
  auto* image = gameObject().GetComponent<engine::ui::Image>();
  if (!image || spritesCollection.empty()) return;
  const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(spritesCollection.size()));
  image->SetSprite(spritesCollection[pick].Get());
}

}  // namespace Utils
