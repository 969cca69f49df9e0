#include "engine/core/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/content_builder_private.h"
#include "engine/core/engine.h"
#include "engine/core/json_text.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "engine/core/scene_sections.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// A path without a slash comes back whole; one that ends in a slash gives an empty string.
std::string LastPart(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  DestroyAll();
}

bool SceneManager::LoadBuildList() {
  const auto file = engine_.contentRoot() / "build.json";
  const RegularFileRead read = ReadRegularFile(file, kMaxContentFileBytes);
  if (!read.Ok()) {
    Log::Error("Cannot read the build list " + file.string() + ": " +
               read.Describe(kMaxContentFileBytes));
    return false;
  }
  nlohmann::json document;
  std::string error;
  if (!JsonText::Parse(read.bytes, document, &error) || !document.is_object() ||
      !document.contains("scenes") || !document["scenes"].is_array()) {
    Log::Error("Cannot read the build list " + file.string() + ": " +
               (error.empty() ? "expected {\"scenes\": [...]}" : error));
    return false;
  }
  buildList_.clear();
  for (const auto& s : document["scenes"]) {
    if (!s.is_string()) {
      Log::Error("Build list " + file.string() + ": every scene must be a path string");
      return false;
    }
    buildList_.push_back(s.get<std::string>());
  }
  return true;
}

// Accepts the full path, its last part, or the path without "Scenes/": "Scenes/Buildings/Castle"
// is found by "Castle" and "Buildings/Castle" too. The earliest entry that matches in any of these
// ways wins, even over a later exact match.
int SceneManager::BuildIndexOf(std::string_view nameOrPath) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == nameOrPath || LastPart(buildList_[i]) == nameOrPath ||
        buildList_[i] == "Scenes/" + std::string(nameOrPath))
      return static_cast<int>(i);
  return -1;
}

namespace {

// A local static is constructed on first use, so sections can be registered during static
// initialisation, whatever the order of the source files.
std::vector<std::pair<std::string, SceneSectionReader>>& Sections() {
  static std::vector<std::pair<std::string, SceneSectionReader>> sections;
  return sections;
}

}  // namespace

// BuildScene runs the readers in the order of registration. A member registered twice keeps both
// readers, and both run.
void RegisterSceneSection(std::string member, SceneSectionReader reader) {
  Sections().emplace_back(std::move(member), std::move(reader));
}

const std::vector<std::pair<std::string, SceneSectionReader>>& SceneSections() {
  return Sections();
}

Scene& SceneManager::CreateScene(std::string path) {
  // The constructor is private and open to friends, which make_unique is not.
  auto scene = std::unique_ptr<Scene>(new Scene(std::move(path), -1));
  scene->loaded_ = true;
  scene->loadTime_ = engine_.time().time;
  // The reference stays valid when scenes_ grows, because the vector moves the pointers and not
  // the scenes.
  Scene& created = *scene;
  scenes_.push_back(std::move(scene));
  if (!active_) active_ = &created;
  return created;
}

// Doubles as the range check for build indices: an empty result means that the list has no such
// entry.
std::optional<std::filesystem::path> SceneManager::SceneFile(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return std::nullopt;
  // "Scenes/Buildings/Castle" lives in content/scenes/Buildings/Castle.json.
  std::string relative = buildList_[static_cast<size_t>(buildIndex)];
  // Strips the prefix, 7 characters long, just at the start of the path; an entry "Town" without
  // it maps to scenes/Town.json.
  if (relative.rfind("Scenes/", 0) == 0) relative = relative.substr(7);
  return engine_.contentRoot() / "scenes" / (relative + ".json");
}

std::shared_ptr<nlohmann::json> SceneManager::ReadScene(int buildIndex) const {
  const auto file = SceneFile(buildIndex);
  if (!file) return nullptr;
  const RegularFileRead read = ReadRegularFile(*file, kMaxContentFileBytes);
  if (!read.Ok()) {
    Log::Error("Cannot read scene file " + file->string() + ": " +
               read.Describe(kMaxContentFileBytes));
    return nullptr;
  }
  auto document = std::make_shared<nlohmann::json>();
  std::string error;
  if (!JsonText::Parse(read.bytes, *document, &error) || !document->is_object()) {
    Log::Error("Cannot parse scene file " + file->string() + ": " +
               (error.empty() ? "expected a JSON object" : error));
    return nullptr;
  }
  return document;
}

// Needs an index that is in the list, which a successful ReadScene has already proved. Objects and
// sections are built aside first; if either fails, the local owners release them and scenes_ is
// unchanged.
Scene* SceneManager::BuildScene(int buildIndex, const nlohmann::json& document) {
  const std::string path = buildList_[static_cast<size_t>(buildIndex)];
  ContentBuilder builder(&engine_.resources(), SceneFile(buildIndex)->string(),
                         engine_.resources().strict());
  std::vector<std::unique_ptr<GameObject>> roots;
  // A document without "objects" gives a scene with no roots. Being a const lvalue like the found
  // member, this lets the choice below bind without copying the JSON.
  static const nlohmann::json kNone = nlohmann::json::array();
  const auto objects = document.find("objects");
  if (!builder.BuildRoots(objects == document.end() ? kNone : *objects, roots)) {
    Log::Error("Cannot load scene \"" + path + "\": " + builder.error());
    return nullptr;
  }
  auto scene = std::unique_ptr<Scene>(new Scene(path, buildIndex));
  // Readers see a scene that has no roots yet and is not in scenes_. Members missing from the
  // document are skipped.
  for (const auto& [member, reader] : SceneSections()) {
    const auto value = document.find(member);
    if (value == document.end()) continue;
    std::string error;
    if (!reader(*scene, *value, builder, error)) {
      Log::Error("Cannot load scene \"" + path + "\": " + SceneFile(buildIndex)->string() + ": " +
                 member + ": " + error);
      return nullptr;
    }
  }
  Scene& built = *scene;
  scenes_.push_back(std::move(scene));
  // Set before the roots are placed, so their callbacks find an active scene even when this is the
  // first one.
  if (!active_) active_ = &built;
  // Every object exists before the first Awake; then callbacks run root by root.
  for (auto& root : roots)
    ObjectLifecycle::Place(std::move(root), nullptr, &built);
  // Until here isLoaded() is false, so a callback run during placement cannot make this scene
  // active through SetActiveScene.
  built.loaded_ = true;
  built.loadTime_ = engine_.time().time;
  return &built;
}

void SceneManager::DestroyScene(Scene& scene) {
  // Cleared first, so that callbacks run by the destruction cannot make the dying scene active
  // again.
  scene.loaded_ = false;
  ObjectLifecycle::DestroySceneObjects(scene);
  if (active_ == &scene) active_ = nullptr;
  // Searched after the objects are destroyed, so the iterator is good even if a callback changed
  // scenes_.
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
  // This frees the scene; the reference must not be used from here on.
  if (it != scenes_.end()) scenes_.erase(it);
  // The earliest remaining scene takes over: with A, B and C loaded and B active, unloading B
  // activates A.
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

// Takes the newest scene first and looks at scenes_ again each round, so a scene added by a
// destruction callback is unloaded as well.
void SceneManager::UnloadAllButPersistent() {
  while (!scenes_.empty())
    DestroyScene(*scenes_.back());
  active_ = nullptr;
}

bool SceneManager::LoadSingleNow(int buildIndex) {
  // Read before unloading, so a missing or malformed file leaves the current scenes in place. A
  // failure in BuildScene comes after the unload.
  auto document = ReadScene(buildIndex);
  if (!document) return false;
  UnloadAllButPersistent();
  Scene* scene = BuildScene(buildIndex, *document);
  if (scene) active_ = scene;
  return scene != nullptr;
}

bool SceneManager::LoadScene(std::string_view nameOrPath) {
  const int index = BuildIndexOf(nameOrPath);
  if (index < 0) {
    Log::Error("Scene \"" + std::string(nameOrPath) +
               "\" is not in the build list; add it to content/build.json.");
    return false;
  }
  return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) {
  if (!SceneFile(buildIndex)) {
    Log::Error("No scene at build index " + std::to_string(buildIndex) + ".");
    return false;
  }
  if (engine_.InFrame()) {
    // Destroying scenes under the running frame would free its callers; done after the frame.
    deferredSingle_ = buildIndex;
    // Here true means accepted: later read or build errors reach just the log. A further request
    // in the same frame replaces this index.
    return true;
  }
  return LoadSingleNow(buildIndex);
}

void SceneManager::RunDeferredLoad() {
  if (!deferredSingle_) return;
  const int index = *deferredSingle_;
  // Cleared before the load, so a request that the load's own callbacks store here is kept for the
  // next call.
  deferredSingle_.reset();
  LoadSingleNow(index);
}

// Returns null for an unknown name. Otherwise the file is not touched until Advance, and its
// errors are reported through the operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath,
                                                             LoadSceneMode mode) {
  const int index = BuildIndexOf(nameOrPath);
  if (index < 0) {
    Log::Error("Scene \"" + std::string(nameOrPath) +
               "\" is not in the build list; add it to content/build.json.");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  pending_.push_back({index, mode, operation, 0, nullptr, {}});
  return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  auto operation = std::make_shared<AsyncOperation>();
  // An id rather than a pointer, since a load queued ahead may destroy the scene first; the lookup
  // in Advance then finds nothing.
  const ObjectId id = scene.id();
  // Unloading destroys objects; it runs in the frame's routine phase like other loads.
  pending_.push_back({-1, LoadSceneMode::Additive, operation, 0, nullptr, id});
  return operation;
}

void SceneManager::Advance() {
  // Each load reads its file in one frame and builds its objects in the next.
  std::vector<PendingLoad> loads;
  // Emptied before the walk, so requests made by callbacks wait for the next call and do not grow
  // the list being iterated.
  loads.swap(pending_);
  for (PendingLoad& load : loads) {
    // A negative index marks an unload. If the scene is already gone, the operation finishes as
    // failed.
    if (load.buildIndex < 0) {
      auto* scene = static_cast<Scene*>(ObjectTable::Find(load.unload));
      if (scene) DestroyScene(*scene);
      load.operation->Finish(nullptr, scene == nullptr);
      continue;
    }
    if (load.stage == 0) {
      load.document = ReadScene(load.buildIndex);
      if (!load.document) {
        load.operation->Finish(nullptr, true);
        continue;
      }
      load.stage = 1;
      load.operation->progress_ = 0.5f;
      // The load rejoins the queue for its second stage. An unload queued behind it is handled in
      // this same pass, one call before the load builds its objects.
      pending_.push_back(std::move(load));
      continue;
    }
    // Reached with a parsed document in hand, so an unreadable file does not cost the current
    // scenes.
    if (load.mode == LoadSceneMode::Single) UnloadAllButPersistent();
    Scene* scene = BuildScene(load.buildIndex, *load.document);
    // BuildScene fills just an empty active_, and callbacks may have chosen another scene; a
    // single load ends with its own scene active.
    if (scene && load.mode == LoadSceneMode::Single) active_ = scene;
    load.operation->Finish(scene, scene == nullptr);
  }
}

Scene* SceneManager::activeScene() const {
  return active_;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  // isLoaded() is false while a scene is being built or destroyed, so both are refused along with
  // the persistent scene.
  if (!scene.isLoaded() || &scene == persistent_.get()) return false;
  active_ = &scene;
  return true;
}

Scene& SceneManager::persistentScene() {
  if (!persistent_) {
    persistent_ = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1));
    // loadTime_ stays 0, so timeSinceLoad() of this scene equals the scaled time itself.
    persistent_->loaded_ = true;
  }
  return *persistent_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  Scene& persistent = persistentScene();
  // A child inside the persistent scene does not stop here: it is detached from its parent and
  // becomes a root.
  if (!object.parent() && object.scene() == &persistent) return;
  ObjectLifecycle::Reparent(object, nullptr, &persistent);
}

// Leaves out the persistent scene, but includes one whose objects are still being placed.
std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    out.push_back(s.get());
  return out;
}

// Names are last path parts and may repeat; the scene added first wins. GetSceneByPath tells such
// scenes apart.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const {
  for (const auto& s : scenes_)
    if (s->path() == path) return s.get();
  return nullptr;
}

GameObject* SceneManager::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  if (path.empty()) return nullptr;
  // "/World/Town/Gate" splits into the root "World" and the rest "Town/Gate". With no slash, or
  // nothing after it, the root itself is the candidate.
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  GameObject* found = nullptr;
  ForEachScene([&](const Scene& scene) {
    // Returning from the callback does not end ForEachScene, so later scenes are skipped by this
    // test.
    if (found) return;
    for (GameObject* root : scene.GetRootGameObjects()) {
      // Roots may share a name; an inactive or missing candidate under one moves the search on to
      // the next.
      if (root->name() != rootName) continue;
      GameObject* candidate = rest.empty() ? root : root->FindChild(rest);
      if (candidate && candidate->activeInHierarchy()) {
        found = candidate;
        return;
      }
    }
  });
  return found;
}

Component* SceneManager::FindObjectOfType(const TypeInfo& type) const {
  Component* found = nullptr;
  ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects()) {
      if (found) return;
      root->CollectInChildren(type, false, [&](Component* c) {
        if (found) return;
        // Components that are not behaviours have no enabled state to test and match as they are.
        auto* b = c->As<Behaviour>();
        if (!b || b->isActiveAndEnabled()) found = c;
      });
    }
  });
  return found;
}

std::vector<Component*> SceneManager::FindObjectsOfType(const TypeInfo& type,
                                                        bool includeInactive) const {
  std::vector<Component*> found;
  ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
      root->CollectInChildren(type, includeInactive, [&](Component* c) {
        auto* b = c->As<Behaviour>();
        // Tests a behaviour's own switch; inactive objects are left to CollectInChildren through
        // the flag.
        if (includeInactive || !b || b->enabled()) found.push_back(c);
      });
  });
  return found;
}

// Queued loads are dropped first, without finishing their operations. A second call finds nothing
// to do, so the destructor can follow an explicit one.
void SceneManager::DestroyAll() {
  pending_.clear();
  deferredSingle_.reset();
  UnloadAllButPersistent();
  // Goes last, so objects of the other scenes can still reach the persistent ones while they are
  // destroyed.
  if (persistent_) {
    ObjectLifecycle::DestroySceneObjects(*persistent_);
    persistent_.reset();
  }
}

}  // namespace engine
