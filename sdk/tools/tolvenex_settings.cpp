#include "sdk/tools/tolvenex_settings.h"

#include "sdk/tools/settings_asset.h"

namespace Tolvenex {

const TolvenexSettings& TolvenexSettings::Instance() {
  return LoadSettingsAsset<TolvenexSettings>(nullptr);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexSettings, "Tolvenex.TolvenexSettings")
