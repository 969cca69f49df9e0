// Scene: a loaded scene with its root objects. Scenes are owned by the SceneManager; the
// persistent scene holds the objects marked to survive single loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/child_list.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;

class Scene final : public Object {
 public:
  using Super = Object;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~Scene() override;

  /// The path in the build list ("Scenes/Buildings/Castle"); name() is its last part.
  const std::string& path() const { return path_; }
  /// Position in the build list, -1 for scenes outside it (the persistent scene).
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  /// Scaled time at which the scene finished loading.
  double loadTime() const { return loadTime_; }
  /// Seconds of scaled time since the scene loaded.
  double timeSinceLoad() const;

  std::vector<GameObject*> GetRootGameObjects() const;
  size_t rootCount() const { return roots_.size(); }

 private:
  friend class SceneManager;
  friend class ObjectLifecycle;
  friend class GameObject;
  friend class Transform;
  Scene(std::string path, int buildIndex);

  std::string path_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  double loadTime_ = 0.0;
  ChildList roots_;
};

}  // namespace engine
