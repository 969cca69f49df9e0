// VoxelsImporter: an editor-side asset type kept so that its assets still load; it holds nothing
// and does nothing at run time.
#pragma once

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace Utils {

class VoxelsImporter : public engine::DataAsset {
  ENGINE_TYPE(VoxelsImporter, engine::DataAsset)
};

}  // namespace Utils
