// SceneManager: the build list, the loaded scenes, the active scene and the persistent one.
// A single load destroys every loaded scene but the persistent one (OnDisable/OnDestroy first)
// before the new scene's objects exist; inside a frame it happens after the frame's destruction
// phase. Additive loads run over later frames' routine phases and report progress.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

class Engine;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Reads content/build.json: {"scenes": ["Scenes/Boot", ...]}; the first is the first scene.
  bool LoadBuildList();
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// The build index of a scene given by name ("Castle") or path; -1 when absent.
  int BuildIndexOf(std::string_view nameOrPath) const;

  /// An empty loaded scene (tests and tools); becomes active when none is.
  Scene& CreateScene(std::string path);

  /// Single load by name, path or build index. Returns false when no such scene exists.
  bool LoadScene(std::string_view nameOrPath);
  bool LoadScene(int buildIndex);
  /// Null when no such scene exists (logged).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

  Scene* activeScene() const;
  bool SetActiveScene(Scene& scene);
  /// Holds objects marked with DontDestroyOnLoad; created on first use.
  Scene& persistentScene();
  /// Moves the object to the root of the persistent scene (from wherever it is).
  void DontDestroyOnLoad(GameObject& object);

  /// Loaded scenes in load order, without the persistent one.
  std::vector<Scene*> loadedScenes() const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* GetSceneByPath(std::string_view path) const;

  /// An active object by absolute path ("/UI/Menu/Tabs") in any loaded scene.
  GameObject* FindByPath(std::string_view path) const;
  /// The first component of the type on an active object (enabled, for behaviours).
  Component* FindObjectOfType(const TypeInfo& type) const;
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) const;
  template <class T>
  T* FindObjectOfType() const {
    return static_cast<T*>(FindObjectOfType(T::StaticType()));
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : FindObjectsOfType(T::StaticType(), includeInactive))
      out.push_back(static_cast<T*>(c));
    return out;
  }

  /// Every scene in hierarchy order: persistent last.
  template <class F>
  void ForEachScene(F&& visit) const {
    for (const auto& s : scenes_)
      visit(*s);
    if (persistent_) visit(*persistent_);
  }

  /// Frame phases: advance asynchronous loads (routine phase), run a deferred single load
  /// (after destruction).
  void Advance();
  void RunDeferredLoad();
  /// Destroys every scene with callbacks (quit and teardown).
  void DestroyAll();

 private:
  struct PendingLoad {
    int buildIndex;  ///< -1 for an unload of `unload`
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
    int stage = 0;
    std::shared_ptr<nlohmann::json> document;
    ObjectId unload;
  };

  std::optional<std::filesystem::path> SceneFile(int buildIndex) const;
  std::shared_ptr<nlohmann::json> ReadScene(int buildIndex) const;
  Scene* BuildScene(int buildIndex, const nlohmann::json& document);
  void UnloadAllButPersistent();
  void DestroyScene(Scene& scene);
  bool LoadSingleNow(int buildIndex);

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<PendingLoad> pending_;
  std::optional<int> deferredSingle_;
};

}  // namespace engine
