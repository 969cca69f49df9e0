// Element: one kind of building material. The asset's name is the element's identity in saves
// and in the balance sheet, so assets are never renamed once shipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"

namespace Data {

class Element : public engine::DataAsset {
  ENGINE_TYPE(Element, engine::DataAsset)
 public:
  /// Resource paths of the clips played when a step of this element is built.
  std::vector<std::string> performStepClips;
  /// A white picture of the material for the menu's rows, tinted there by the building's colour.
  engine::Ref<engine::Sprite> icon;

  template <class V>
  void Fields(V& v) {
    v("performStepClips", performStepClips);
    v("icon", icon);
  }

  const std::vector<std::string>& PerformStepClips() const { return performStepClips; }
};

}  // namespace Data
