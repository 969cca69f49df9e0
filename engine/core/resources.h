// Resources: loads data assets, templates and text by resource path under content/resources/
// and keeps them for the run. "Data/Progress" is Data/Progress.json (a data asset when it has a
// "type", else a template) or Data/Progress.txt/.tsv/.csv (a text asset). A path may be both a
// file and a folder; LoadAll lists the folder. The content is taken as fixed for the run: a path
// found nowhere is remembered as missing and not looked up on disk again until ContentChanged
// (or Add under that path).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"

namespace engine {

class Engine;

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  /// The asset at `path` if it exists and is a `type`; null otherwise. Parse errors are logged
  /// with file and member.
  Object* Load(std::string_view path, const TypeInfo& type);
  template <class T>
  T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, T::StaticType()));
  }
  /// Every asset of `type` under the folder (recursively), in path order.
  std::vector<Object*> LoadAll(std::string_view folder, const TypeInfo& type);
  template <class T>
  std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Object* o : LoadAll(folder, T::StaticType()))
      out.push_back(static_cast<T*>(o));
    return out;
  }
  /// Adds an asset made in code under `path` (tests, tools); replaces nothing already loaded.
  DataAsset* Add(std::string path, std::unique_ptr<DataAsset> asset);
  /// Forgets the paths found missing, for content written while the engine runs (tools).
  void ContentChanged();

  /// Every resource path under the root (without extension), for the content check.
  std::vector<std::string> ListAll() const;
  const std::filesystem::path& root() const { return root_; }

  template <class F>
  void ForEachAsset(F&& visit) {
    for (auto& [path, asset] : cache_)
      if (asset) visit(*asset);
  }
  /// OnDisable on every enabled asset (quit).
  void DisableAll();
  /// Frees every asset (OnDestroy first).
  void UnloadAll();

  /// When true, unknown members and unresolved references fail a load (the content check).
  void SetStrict(bool strict) { strict_ = strict; }
  bool strict() const { return strict_; }

 private:
  DataAsset* LoadUncached(const std::string& path);
  void Enable(DataAsset& asset);

  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> cache_;
  std::set<std::string, std::less<>> misses_;
  bool strict_ = false;
};

}  // namespace engine
