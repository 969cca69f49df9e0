/*
 * Gathers the UI elements that need a rebuild and runs them together in PerformUpdate. Registering
 * appends a reference to a queue held by the current engine, and an id set beside each queue turns
 * duplicates away. PerformUpdate empties the queues one after another: layout roots, then layout
 * elements, then graphics, each sorted by depth in the hierarchy. Because a queue is taken only
 * when its turn comes, work that an earlier stage adds to a later queue still runs in the same
 * update.
 */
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

struct Queues {
  std::vector<Ref<RectTransform>> layoutRoots;
  std::vector<Ref<Component>> layout;
  std::vector<Ref<Component>> graphics;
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

template <class T>
bool AddOnce(std::vector<Ref<T>>& queue, std::unordered_set<ObjectId>& members, T& item) {
  // The set decides and the vector keeps the order, so both must change together; an id left in
  // the set alone would block its element from being queued again.
  if (!members.insert(item.id()).second) return false;
  queue.emplace_back(item);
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
template <class T>
std::vector<Ref<T>> TakeByDepth(std::vector<Ref<T>>& queue, std::unordered_set<ObjectId>& members) {
  // Emptying the set and the queue before anything is rebuilt lets an element queue itself again
  // during its own rebuild; that entry stays for the next update.
  members.clear();
  std::vector<std::pair<size_t, Ref<T>>> items;
  // Destroyed elements and those on inactive objects are dropped here, not kept for later, so an
  // inactive one has to be registered again. Depths are computed once per element, before the
  // sort: depths 2, 0, 2, 1 come out as 0, 1, 2, 2, with the two 2s in queue order.
  for (const auto& r : queue)
    if (T* t = r.Get(); t && t->gameObject().activeInHierarchy()) items.emplace_back(Depth(*t), r);
  queue.clear();
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Ref<T>> sorted;
  for (auto& [depth, r] : items)
    sorted.push_back(r);
  return sorted;
}

/// Calls `f` on each element still alive.
template <class F>
void Each(const std::vector<Ref<Component>>& items, F&& f) {
  // Each reference is resolved anew, since an earlier call may have destroyed the element. The
  // cast can be dereferenced because both register functions refuse components that are not an
  // ICanvasElement.
  for (const auto& r : items)
    if (Component* c = r.Get()) f(*dynamic_cast<ICanvasElement*>(c));
}

}  // namespace

void QueueLayoutRoot(RectTransform& root) {
  AddOnce(State().layoutRoots, State().inLayoutRoots, root);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Component& element) {
  if (!dynamic_cast<ICanvasElement*>(&element)) return false;
  return AddOnce(State().layout, State().inLayout, element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Component& element) {
  if (!dynamic_cast<ICanvasElement*>(&element)) return false;
  return AddOnce(State().graphics, State().inGraphics, element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Component& element) {
  Queues& q = State();
  // The set answers first, so an element that is not queued costs no scan of the vector. Layout
  // roots are left alone.
  if (q.inLayout.erase(element.id()))
    std::erase_if(q.layout, [&](const Ref<Component>& r) { return r.Get() == &element; });
  if (q.inGraphics.erase(element.id()))
    std::erase_if(q.graphics, [&](const Ref<Component>& r) { return r.Get() == &element; });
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
    if (RectTransform* rt = root.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  const std::vector<Ref<Component>> layout = TakeByDepth(q.layout, q.inLayout);
  // The step is the outer loop: every element finishes Prelayout before the first one starts
  // Layout.
  for (CanvasUpdate step :
       {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
    Each(layout, [&](ICanvasElement& e) { e.Rebuild(step); });
  Each(layout, [](ICanvasElement& e) { e.LayoutComplete(); });
  q.rebuildingLayout = false;

  q.rebuildingGraphics = true;
  // Taken only after the layout stage, so graphics that a layout registered are included.
  const std::vector<Ref<Component>> graphics = TakeByDepth(q.graphics, q.inGraphics);
  for (CanvasUpdate step : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
    Each(graphics, [&](ICanvasElement& e) { e.Rebuild(step); });
  Each(graphics, [](ICanvasElement& e) { e.GraphicUpdateComplete(); });
  q.rebuildingGraphics = false;
}

}  // namespace engine::ui
