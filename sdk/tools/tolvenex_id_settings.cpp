#include "sdk/tools/tolvenex_id_settings.h"

#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/settings_asset.h"

namespace Tolvenex {

namespace {

struct Held {
  engine::Ref<TolvenexIDSettings> instance;
};

}  // namespace

TolvenexIDSettings& TolvenexIDSettings::Instance() {
  Held& held = PerEngine<Held>();
  if (TolvenexIDSettings* instance = held.instance.Get()) return *instance;
  TolvenexIDSettings& loaded =
      LoadSettingsAsset<TolvenexIDSettings>("TolvenexIDSettings CreateNewInstance");
  held.instance = engine::Ref<TolvenexIDSettings>(&loaded);
  return loaded;
}

void TolvenexIDSettings::ResetInstance() {
  PerEngine<Held>().instance = {};
}

void TolvenexIDSettings::SetJSON(std::string json) {
  // The text holds the services' keys: its length is all the log gets.
  engine::Log::Info("TolvenexIDSettings SetJSON: " + std::to_string(json.size()) + " characters");
  JsonString = std::move(json);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexIDSettings, "Tolvenex.TolvenexIDSettings")
