#include "sdk/tools/token_information.h"

#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/tolvenex_id_settings.h"

namespace Tolvenex {

namespace {

struct Held {
  bool read = false;  ///< The store was read (whether or not it was usable).
  std::unique_ptr<TokenInformation> store;
};

std::string TrimmedText(const std::string& text) {
  return std::string(Common::UnicodeText::Trim(text));
}

/// A token's value as text: strings as they are, numbers and flags as JSON writes them.
std::string ValueText(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

BundleData::BundleData(const nlohmann::json& data) {
  if (data.is_object()) {
    if (auto b = data.find("bundle"); b != data.end() && b->is_string())
      Bundle = TrimmedText(b->get<std::string>());
    if (auto p = data.find("platform"); p != data.end() && p->is_string())
      PlatformName = TrimmedText(p->get<std::string>());
    if (auto t = data.find("params"); t != data.end() && t->is_object()) Tokens = *t;
  }
  DeterminePlatform();
}

void BundleData::DeterminePlatform() {
  if (PlatformName == "google_play")
    PlatformType = Platform::GooglePlay;
  else if (PlatformName == "appstore")
    PlatformType = Platform::AppStore;
  else if (PlatformName == "amazon")
    PlatformType = Platform::Amazon;
  else
    PlatformType = Platform::Unknown;
}

std::unique_ptr<TokenInformation> TokenInformation::Read() {
  TolvenexIDSettings& settings = TolvenexIDSettings::Instance();
  if (settings.JsonString.empty()) {
    engine::Log::Error(
        "Local Token values could not be deserialized. Ad values can't be initialized");
    return nullptr;
  }
  return ParseJSON(settings.JsonString);
}

std::unique_ptr<TokenInformation> TokenInformation::ParseJSON(const std::string& json) {
  engine::Log::Info("TokenInformation ParseJSON");
  TolvenexIDSettings::Instance().SetJSON(json);
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || parsed.contains("error")) return nullptr;
  auto store = std::make_unique<TokenInformation>();
  if (auto params = parsed.find("params"); params != parsed.end() && params->is_object())
    store->Params = *params;
  if (auto platforms = parsed.find("platforms"); platforms != parsed.end() && platforms->is_array())
    for (const nlohmann::json& entry : *platforms)
      store->Data.emplace_back(entry);
  store->JSON = std::move(parsed);
  return store;
}

TokenInformation* TokenInformation::CurrentInstance() {
  return PerEngine<Held>().store.get();
}

void TokenInformation::SetCurrentInstance(std::unique_ptr<TokenInformation> store) {
  Held& held = PerEngine<Held>();
  held.read = true;
  held.store = std::move(store);
}

const BundleData* TokenInformation::GetBundleData() {
  if (!PerEngine<Held>().read) TolvenexIDChecker::InitializeLocalTokenStorage();
  const TokenInformation* store = CurrentInstance();
  if (!store) return nullptr;
  for (const BundleData& entry : store->Data)
    if (entry.IsCurrentPlatform()) return &entry;
  return nullptr;
}

std::string TokenInformation::GetTokenByName(std::string_view name) {
  const std::string key = Common::UnicodeText::ToLower(name);
  const BundleData* bundle = GetBundleData();
  const TokenInformation* store = CurrentInstance();
  if (!store) return {};
  for (const nlohmann::json* tokens : {bundle ? &bundle->Tokens : nullptr, &store->Params}) {
    if (!tokens) continue;
    auto found = tokens->find(key);
    if (found != tokens->end() && !found->is_null()) return TrimmedText(ValueText(*found));
  }
  return {};
}

std::string TokenInformation::GetTokenByName(TokenType type) {
  return GetTokenByName(TokenTypeName(type));
}

void TolvenexIDChecker::InitializeLocalTokenStorage() {
  TokenInformation::SetCurrentInstance(TokenInformation::Read());
}

}  // namespace Tolvenex
