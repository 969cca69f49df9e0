// Decoration: the preset of a decoration (its icon and the clips played when it is obtained),
// shared by every gameplay decoration that points to it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"

namespace Data {

class Decoration : public engine::DataAsset {
  ENGINE_TYPE(Decoration, engine::DataAsset)
 public:
  engine::Ref<engine::Sprite> icon;
  std::vector<std::string> activationClips;

  template <class V>
  void Fields(V& v) {
    v("icon", icon);
    v("activationClips", activationClips);
  }

  engine::Sprite* Icon() const { return icon.Get(); }
  const std::vector<std::string>& ActivationClips() const { return activationClips; }
};

}  // namespace Data
