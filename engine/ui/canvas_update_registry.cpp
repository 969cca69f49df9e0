#include "engine/ui/canvas_update_registry.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/layout_queue_private.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A queued element with its interface, found once when it is queued: the cast across the
// hierarchy is costly, and every update calls each element several times.
struct Element {
  Ref<Component> component;
  ICanvasElement* element = nullptr;

  Component* Get() const { return component.Get(); }
};

struct Queues {
  std::vector<Ref<RectTransform>> layoutRoots;
  std::vector<Element> layout;
  std::vector<Element> graphics;
  // What each queue holds, so that queueing stays cheap with thousands of elements queued.
  std::unordered_set<ObjectId> inLayoutRoots, inLayout, inGraphics;
  bool rebuildingLayout = false;
  bool rebuildingGraphics = false;
};

// Dereferences the current engine without a check, so callers that may run without an engine must
// test Engine::Current() first.
Queues& State() {
  return Engine::Current()->Service<Queues>([] { return std::make_shared<Queues>(); });
}

bool AddOnce(std::vector<Ref<RectTransform>>& queue, std::unordered_set<ObjectId>& members,
             RectTransform& item) {
  if (!members.insert(item.id()).second) return false;
  queue.emplace_back(item);
  return true;
}

bool AddOnce(std::vector<Element>& queue, std::unordered_set<ObjectId>& members,
             Component& component, ICanvasElement& element) {
  if (!members.insert(component.id()).second) return false;
  queue.push_back({Ref<Component>(&component), &element});
  return true;
}

// Counts the ancestors: an object without a parent has depth 0, its grandchild 2.
size_t Depth(const Component& c) {
  size_t depth = 0;
  for (const GameObject* p = c.gameObject().parent(); p; p = p->parent())
    ++depth;
  return depth;
}

/// Parents before children; equal depths keep the queue's order.
template <class Item>
std::vector<Item> TakeByDepth(std::vector<Item>& queue, std::unordered_set<ObjectId>& members) {
  members.clear();
  std::vector<std::pair<size_t, Item>> items;
  for (const Item& item : queue)
    if (const auto* c = item.Get(); c && c->gameObject().activeInHierarchy())
      items.emplace_back(Depth(*c), item);
  queue.clear();
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (auto& [depth, item] : items)
    sorted.push_back(std::move(item));
  return sorted;
}

/// Calls `f` on each element still alive.
template <class F>
void Each(const std::vector<Element>& items, F&& f) {
  for (const Element& item : items)
    if (item.Get()) f(*item.element);
}

}  // namespace

void QueueLayoutRoot(RectTransform& root) {
  AddOnce(State().layoutRoots, State().inLayoutRoots, root);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component& element) {
  auto* canvasElement = dynamic_cast<ICanvasElement*>(&element);
  return canvasElement && RegisterCanvasElementForLayoutRebuild(element, *canvasElement);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component& element) {
  auto* canvasElement = dynamic_cast<ICanvasElement*>(&element);
  return canvasElement && RegisterCanvasElementForGraphicRebuild(element, *canvasElement);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component& component,
                                                                 ICanvasElement& element) {
  Queues& q = State();
  return AddOnce(q.layout, q.inLayout, component, element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component& component,
                                                                  ICanvasElement& element) {
  Queues& q = State();
  return AddOnce(q.graphics, q.inGraphics, component, element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Component& element) {
  Queues& q = State();
  if (q.inLayout.erase(element.id()))
    std::erase_if(q.layout, [&](const Element& e) { return e.Get() == &element; });
  if (q.inGraphics.erase(element.id()))
    std::erase_if(q.graphics, [&](const Element& e) { return e.Get() == &element; });
}

CanvasUpdateStats& CanvasUpdateRegistry::stats() {
  static CanvasUpdateStats stats;
  return stats;
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
  // The engine test must come first, as State() needs an engine.
  return Engine::Current() && State().rebuildingLayout;
}

bool CanvasUpdateRegistry::IsRebuildingGraphics() {
  return Engine::Current() && State().rebuildingGraphics;
}

void CanvasUpdateRegistry::PerformUpdate() {
  if (!Engine::Current()) return;
  Queues& q = State();
  q.rebuildingLayout = true;
  for (const Ref<RectTransform>& root : TakeByDepth(q.layoutRoots, q.inLayoutRoots))
    if (RectTransform* rt = root.Get()) {
      ++stats().layoutRebuilds;
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
  const std::vector<Element> layout = TakeByDepth(q.layout, q.inLayout);
  stats().layoutRebuilds += layout.size();
  for (CanvasUpdate step :
       {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
    Each(layout, [&](ICanvasElement& e) { e.Rebuild(step); });
  Each(layout, [](ICanvasElement& e) { e.LayoutComplete(); });
  q.rebuildingLayout = false;

  q.rebuildingGraphics = true;
  const std::vector<Element> graphics = TakeByDepth(q.graphics, q.inGraphics);
  stats().graphicRebuilds += graphics.size();
  for (CanvasUpdate step : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
    Each(graphics, [&](ICanvasElement& e) { e.Rebuild(step); });
  Each(graphics, [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
  q.rebuildingGraphics = false;
}

}  // namespace engine::ui
