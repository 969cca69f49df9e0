/*
 * Builds game objects and answers component and path queries over their tree. Create makes an
 * object detached, then hands it to ObjectLifecycle::Place with either a parent or a scene.
 * AddComponent likewise stores the component first and activates it second, so a component's
 * callbacks find it already attached. Parent links are kept twice, on the object and on its
 * transform node, and LinkParent changes both.
 */
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/log/log.h"

namespace engine {

ENGINE_REGISTER_TYPE(GameObject, "Engine.GameObject")

GameObject::GameObject(std::string name) {
  SetName(std::move(name));
  // Built by hand because AddComponent refuses Transforms. The node must exist before
  // AddComponentUnchecked, which copies its pointer into the component, and both raw uses of the
  // transform must precede the move.
  auto transform = std::make_unique<Transform>();
  transform->SetName(this->name());
  transform_ = transform.get();
  transformNode_ = std::make_unique<TransformNode>(*transform);
  AddComponentUnchecked(std::move(transform));
}

GameObject::~GameObject() {
  // Children first, then components in reverse, so nothing outlives what it points up to.
  children_.clear();
  // One at a time from the back, since vector::clear promises no order; the Transform, added
  // first, goes last.
  while (!components_.empty())
    components_.pop_back();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  auto object = CreateDetached(std::move(name));
  if (parent) return ObjectLifecycle::Place(std::move(object), &parent->gameObject(), nullptr);
  Engine* engine = Engine::Current();
  Scene* scene = engine ? engine->scenes().activeScene() : nullptr;
  // An engine without an active scene gets one here. With no engine at all, the object is placed
  // with neither parent nor scene.
  if (!scene && engine) scene = &engine->scenes().CreateScene("Untitled");
  return ObjectLifecycle::Place(std::move(object), nullptr, scene);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  ObjectLifecycle::Refresh(*this);
}

void GameObject::LinkParent(GameObject* parent) {
  parent_ = parent;
  // Both links must change together. The child lists aren't touched here.
  transformNode_->parent_ = parent ? parent->transformNode_.get() : nullptr;
  TransformNode::HierarchyChanged();  // a new parent means new world values
}

Component* GameObject::AddComponentUnchecked(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->node_ = transformNode_.get();
  if (component->name().empty()) component->SetName(name());
  components_.push_back(std::move(component));
  return components_.back().get();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // A null `create` marks a type that can't be instantiated. Transforms are refused because the
  // constructor already added one.
  if (!type.create || !type.IsA(Component::StaticType()) || type.IsA(Transform::StaticType())) {
    Log::Error("Cannot add a component of type \"" + type.fullName + "\" to '" + name() + "'.");
    return nullptr;
  }
  std::unique_ptr<Object> created = type.create();
  std::unique_ptr<Component> component(static_cast<Component*>(created.release()));
  Component* added = AddComponentUnchecked(std::move(component));
  // Taken before Activate, while `added` is sure to be valid.
  const ObjectId id = added->id();
  ObjectLifecycle::Activate(*added);
  // Awake may have destroyed it at once.
  return static_cast<Component*>(ObjectTable::Find(id));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->IsA(type)) return c.get();
  return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  Component* found = nullptr;
  CollectInChildren(type, includeInactive, [&](Component* c) {
    // The walk has no early exit, so later matches are skipped here to keep the first.
    if (!found) found = c;
  });
  return found;
}

Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
  for (const GameObject* go = this; go; go = go->parent_)
    if (Component* c = go->GetComponent(type)) return c;
  return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // "Menu/Tabs" gives part "Menu" and leaves "Tabs"; without a slash the part is all that
    // remains.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skipping empty parts makes a leading slash harmless: "/Tabs" still starts at this object,
    // and an empty path returns it.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Stepping above a root gives null, which ends the loop.
      at = at->parent_;
      continue;
    }
    const GameObject* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name() == part) {
        next = child.get();
        break;
      }
    // Only the first child of that name is followed; a namesake sibling isn't tried if the rest of
    // the path fails.
    at = next;
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  std::string path = "/" + name();
  for (const GameObject* p = parent_; p; p = p->parent_)
    path = "/" + p->name() + path;
  return path;
}

GameObject* GameObject::Find(std::string_view path) {
  Engine* engine = Engine::Current();
  return engine ? engine->scenes().FindByPath(path) : nullptr;
}

}  // namespace engine
