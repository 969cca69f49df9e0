#include "sdk/tools/tolvenex_custom_id.h"

#include <charconv>

#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/settings_asset.h"

namespace Tolvenex {

namespace {

struct Held {
  engine::Ref<TolvenexCustomID> instance;
  std::unique_ptr<TolvenexCustomID> created;  ///< One made by CreateNewInstance.
};

}  // namespace

TolvenexCustomID& TolvenexCustomID::Instance() {
  Held& held = PerEngine<Held>();
  if (TolvenexCustomID* instance = held.instance.Get()) return *instance;
  TolvenexCustomID& loaded = LoadSettingsAsset<TolvenexCustomID>(nullptr);
  held.instance = engine::Ref<TolvenexCustomID>(&loaded);
  return loaded;
}

TolvenexCustomID& TolvenexCustomID::CreateNewInstance() {
  Held& held = PerEngine<Held>();
  held.created = std::make_unique<TolvenexCustomID>();
  held.instance = engine::Ref<TolvenexCustomID>(held.created.get());
  return *held.created;
}

void TolvenexCustomID::ResetInstance() {
  PerEngine<Held>().instance = {};
}

void TolvenexCustomID::SetJSON(std::string json) {
  // The identifiers are the player's and the services': only the length is logged.
  engine::Log::Info("TolvenexCustomID SetJSON: " + std::to_string(json.size()) + " characters");
  JsonString = std::move(json);
  jsonDictionary.reset();
}

const nlohmann::json& TolvenexCustomID::GetJSONDict() {
  if (!jsonDictionary) {
    nlohmann::json parsed = nlohmann::json::parse(JsonString, nullptr, false);
    jsonDictionary = parsed.is_object() ? std::move(parsed) : nlohmann::json::object();
  }
  return *jsonDictionary;
}

std::string TolvenexCustomID::Text(std::string_view key) {
  const nlohmann::json& dict = GetJSONDict();
  const auto found = dict.find(key);
  if (found == dict.end() || found->is_null()) return {};
  return found->is_string() ? found->get<std::string>() : found->dump();
}

int32_t TolvenexCustomID::WholeNumber(std::string_view key, int32_t fallback) {
  const nlohmann::json& dict = GetJSONDict();
  const auto found = dict.find(key);
  if (found == dict.end()) return fallback;
  if (found->is_number_integer()) {
    const int64_t v = found->get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : fallback;
  }
  if (!found->is_string()) return fallback;
  const std::string_view text = Common::UnicodeText::Trim(found->get_ref<const std::string&>());
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexCustomID, "Tolvenex.TolvenexCustomID")
