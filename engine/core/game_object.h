// GameObject: a node of a scene. It owns its components (the Transform first) and its child
// objects; the scene owns its root objects. A game object under construction belongs to no
// scene and gets no callbacks until it is placed (see ObjectLifecycle).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/child_list.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  using Super = Object;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~GameObject() override;

  /// Creates an active game object under `parent`, or as a root of the active scene.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Takes effect at once: the callbacks it implies run before this returns.
  void SetActive(bool active);

  /// Adds a component; on an object active in hierarchy its Awake and OnEnable run before
  /// this returns. Null (and an error) for an abstract or unknown type.
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }

  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (c->IsA<T>()) found.push_back(static_cast<T*>(c.get()));
    return found;
  }
  /// Depth first, this object first; inactive objects only with `includeInactive`.
  Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(T::StaticType(), includeInactive,
                      [&](Component* c) { found.push_back(static_cast<T*>(c)); });
    return found;
  }
  /// This object, then its ancestors.
  Component* GetComponentInParent(const TypeInfo& type) const;
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParent(T::StaticType()));
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// In sibling order; iterates as unique pointers, like the vector it replaced.
  const ChildList& children() const { return children_; }

  /// A descendant by relative path ("Menu/Tabs/Shop"); ".." steps up. Null when absent.
  GameObject* FindChild(std::string_view path) const;
  /// "/Root/Child/Name" within its scene.
  std::string Path() const;

  /// An active object by absolute path ("/UI/Menu") across loaded scenes, else null.
  static GameObject* Find(std::string_view path);

 private:
  friend class ObjectLifecycle;
  friend class Transform;
  friend class Scene;
  friend class ContentBuilder;
  friend class SceneManager;
  friend class ChildList;

  explicit GameObject(std::string name);
  /// A detached object for builders: it joins a scene when placed.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);
  Component* AddComponentUnchecked(std::unique_ptr<Component> component);
  /// The one way to change the parent: the transform keeps a link of its own.
  void LinkParent(GameObject* parent);
  template <class F>
  void CollectInChildren(const TypeInfo& type, bool includeInactive, F&& add) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (c->IsA(type)) add(c.get());
    for (const auto& child : children_)
      child->CollectInChildren(type, includeInactive, add);
  }

  Transform* transform_ = nullptr;
  std::unique_ptr<TransformNode> transformNode_;  ///< Outlives every component, as the transform.
  std::vector<std::unique_ptr<Component>> components_;
  ChildList children_;
  GameObject* parent_ = nullptr;
  size_t childSlot_ = 0;  ///< Where the owning list keeps it.
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
};

}  // namespace engine
