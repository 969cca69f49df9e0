#include "engine/core/resources.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/content_builder_private.h"
#include "engine/core/json_text.h"
#include "engine/core/regular_file.h"
#include "engine/core/resource_file_loaders.h"
#include "engine/core/template.h"
#include "engine/log/log.h"

namespace engine {
namespace {

const char* const kTextExtensions[] = {".txt", ".tsv", ".csv"};

// A function-local static is built at first use, so static initialisers in other source files can
// register loaders whatever order they run in.
std::vector<std::pair<std::string, ResourceFileLoader>>& Loaders() {
  static std::vector<std::pair<std::string, ResourceFileLoader>> loaders;
  return loaders;
}

bool IsLoaderExtension(const std::string& ext) {
  for (const auto& [known, loader] : Loaders())
    if (known == ext) return true;
  return false;
}

// Strips slashes at both ends so that one asset has one cache key: "/Data/Progress/" becomes
// "Data/Progress", and "/" becomes the empty string.
std::string Normalize(std::string_view path) {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  return std::string(path);
}

enum class FileFound { No, Read, Unusable };

// A file that is there but cannot be used (not a regular file, too large) is logged.
FileFound ReadWholeFile(const std::filesystem::path& file, std::string& out) {
  RegularFileRead read = ReadRegularFile(file, kMaxContentFileBytes);
  if (read.Missing() || (read.failure == FileReadFailure::Open && read.errorNumber == ENOTDIR))
    return FileFound::No;
  if (!read.Ok()) {
    Log::Error("Cannot read " + file.string() + ": " + read.Describe(kMaxContentFileBytes));
    return FileFound::Unusable;
  }
  out = std::move(read.bytes);
  return FileFound::Read;
}

// Keeps a callback that throws a std::exception from stopping the load or unload around it; the
// exception is logged instead.
template <class F>
void CallAsset(DataAsset& asset, const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Exception(std::string(callback) + " of asset '" + asset.name() + "' (" +
                   asset.GetType().fullName + ") threw: " + e.what());
  }
}

}  // namespace

void RegisterResourceFileLoader(std::string extension, ResourceFileLoader loader) {
  Loaders().emplace_back(std::move(extension), std::move(loader));
}

const std::vector<std::pair<std::string, ResourceFileLoader>>& ResourceFileLoaders() {
  return Loaders();
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() {
  UnloadAll();
}

Object* Resources::Load(std::string_view rawPath, const TypeInfo& type) {
  const std::string path = Normalize(rawPath);
  auto it = cache_.find(path);
  DataAsset* asset = nullptr;
  if (it != cache_.end()) {
    asset = it->second.get();
  } else if (!misses_.contains(path)) {
    asset = LoadUncached(path);
  }
  return asset && asset->IsA(type) ? asset : nullptr;
}

DataAsset* Resources::LoadUncached(const std::string& path) {
  const std::filesystem::path base = root_ / path;
  const std::string name = std::filesystem::path(path).filename().string();
  std::filesystem::path jsonFile = base;
  jsonFile += ".json";
  std::string text;
  const FileFound json = ReadWholeFile(jsonFile, text);
  if (json == FileFound::Unusable) {
    cache_[path] = nullptr;
    return nullptr;
  }
  if (json == FileFound::Read) {
    nlohmann::json document;
    std::string error;
    if (!JsonText::Parse(text, document, &error) || !document.is_object()) {
      Log::Error("Cannot load resource \"" + path + "\": " + jsonFile.string() + ": " +
                 (error.empty() ? "expected a JSON object" : error));
      cache_[path] = nullptr;
      return nullptr;
    }
    auto typeIt = document.find("type");
    if (typeIt == document.end()) {
      auto templ = std::make_unique<Template>(jsonFile.string(), std::move(document));
      templ->SetName(name);
      templ->resourcePath_ = path;
      Template* result = templ.get();
      cache_[path] = std::move(templ);
      return result;
    }
    const TypeInfo* type =
        typeIt->is_string() ? TypeRegistry::Find(typeIt->get<std::string>()) : nullptr;
    if (!type || !type->create || !type->IsA(DataAsset::StaticType())) {
      Log::Error("Cannot load resource \"" + path + "\": " + jsonFile.string() +
                 ": \"type\" is not a known data asset type");
      cache_[path] = nullptr;
      return nullptr;
    }
    std::unique_ptr<Object> created = type->create();
    std::unique_ptr<DataAsset> owned(static_cast<DataAsset*>(created.release()));
    DataAsset* asset = owned.get();
    asset->SetName(name);
    asset->resourcePath_ = path;
    // Cached before its fields are read, so assets that refer to each other in a cycle resolve.
    cache_[path] = std::move(owned);
    ContentBuilder builder(this, jsonFile.string(), strict_);
    if (!builder.ReadObject(*asset, document)) {
      Log::Error("Cannot load resource \"" + path + "\": " + builder.error());
      cache_[path] = nullptr;
      return nullptr;
    }
    Enable(*asset);
    return ObjectTable::Find(asset->id()) ? asset : nullptr;
  }
  for (const char* ext : kTextExtensions) {
    std::filesystem::path file = base;
    file += ext;
    const FileFound found = ReadWholeFile(file, text);
    if (found == FileFound::Unusable) {
      cache_[path] = nullptr;
      return nullptr;
    }
    if (found == FileFound::Read) {
      auto asset = std::make_unique<TextAsset>(std::move(text));
      asset->SetName(name);
      asset->resourcePath_ = path;
      TextAsset* result = asset.get();
      cache_[path] = std::move(asset);
      return result;
    }
  }
  for (const auto& [ext, loader] : Loaders()) {
    std::filesystem::path file = base;
    file += ext;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::string error;
    std::unique_ptr<DataAsset> loaded = loader(file, strict_, error);
    if (!loaded) {
      Log::Error("Cannot load resource \"" + path + "\": " + file.string() + ": " + error);
      cache_[path] = nullptr;
      return nullptr;
    }
    loaded->SetName(name);
    loaded->resourcePath_ = path;
    DataAsset* result = loaded.get();
    cache_[path] = std::move(loaded);
    Enable(*result);
    return ObjectTable::Find(result->id()) ? result : nullptr;
  }
  misses_.insert(path);
  return nullptr;
}

// The flag is set between the callbacks, so an asset whose OnEnable throws still counts as enabled
// and gets its OnDisable.
void Resources::Enable(DataAsset& asset) {
  CallAsset(asset, "Awake", [&] { asset.Awake(); });
  asset.enabled_ = true;
  CallAsset(asset, "OnEnable", [&] { asset.OnEnable(); });
}

DataAsset* Resources::Add(std::string path, std::unique_ptr<DataAsset> asset) {
  path = Normalize(path);
  misses_.erase(path);
  auto& slot = cache_[path];
  if (slot) return slot.get();
  asset->resourcePath_ = path;
  if (asset->name().empty()) asset->SetName(std::filesystem::path(path).filename().string());
  slot = std::move(asset);
  DataAsset* result = slot.get();
  Enable(*result);
  return result;
}

std::vector<std::string> Resources::ListAll() const {
  std::vector<std::string> paths;
  std::error_code ec;
  if (!std::filesystem::is_directory(root_, ec)) return paths;
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    const auto ext = it->path().extension().string();
    const bool known = ext == ".json" ||
                       std::find(std::begin(kTextExtensions), std::end(kTextExtensions), ext) !=
                           std::end(kTextExtensions) ||
                       IsLoaderExtension(ext);
    if (!known) continue;
    auto relative = std::filesystem::relative(it->path(), root_, ec);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  // Files differing only in extension, such as a.json and a.txt, give one path twice; unique needs
  // the sort to bring them together.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

std::vector<Object*> Resources::LoadAll(std::string_view folder, const TypeInfo& type) {
  const std::string prefix = Normalize(folder);
  std::vector<Object*> found;
  for (const std::string& path : ListAll()) {
    // The added slash keeps "Data" from matching "Database/Items", and rfind from position 0 tests
    // only the start of the path.
    if (!prefix.empty() && path.rfind(prefix + "/", 0) != 0) continue;
    if (Object* asset = Load(path, type)) found.push_back(asset);
  }
  return found;
}

void Resources::DisableAll() {
  for (auto& entry : cache_) {
    DataAsset* asset = entry.second.get();
    if (!asset || !asset->enabled_) continue;
    // Cleared before the callback, so a later DisableAll, such as the one in UnloadAll, does not
    // call OnDisable again.
    asset->enabled_ = false;
    CallAsset(*asset, "OnDisable", [asset] { asset->OnDisable(); });
  }
}

void Resources::ContentChanged() {
  misses_.clear();
}

void Resources::UnloadAll() {
  DisableAll();
  for (auto& entry : cache_)
    if (DataAsset* asset = entry.second.get())
      CallAsset(*asset, "OnDestroy", [asset] { asset->OnDestroy(); });
  cache_.clear();
  misses_.clear();
}

}  // namespace engine
