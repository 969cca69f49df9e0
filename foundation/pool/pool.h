// Pool: reuses clones of one object template instead of creating and destroying them. Items are
// handed out oldest-released first; the pool grows to the largest number in use at once and
// never destroys an item. It owns its wrappers; callers hold them by reference while in use and
// release each handed-out item once (a second release queues it twice, unguarded). An idle item
// whose clone was destroyed (its parent went with a scene) is dropped instead of handed out;
// clones are numbered 0, 1, 2 ... over the pool's life.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "foundation/pool/poolable.h"

namespace Common::Pool {

template <class P, class T>
class Pool {
  static_assert(std::is_base_of_v<Poolable<T>, P>, "P must be a Poolable of T");
  static_assert(std::is_default_constructible_v<P>, "P needs a parameterless constructor");

 public:
  /// Receives each handed-out item and its position in the request.
  using Activator = std::function<void(P& item, int32_t index)>;

  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  virtual ~Pool() = default;

  const std::string& Name() const { return name; }
  /// Items in use, in the order they were handed out.
  const std::vector<P*>& Actives() const { return actives; }
  /// Idle plus active items.
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }

  /// Hands out `count` items, cloning new ones while too few are idle. Nothing happens without
  /// a template. When a clone fails, only the items available are handed out.
  void Retain(int32_t count, const Activator& activator) {
    const engine::Template* source = itemTemplate.Get();
    if (!source || count <= 0) return;
    DropDestroyedIdle();
    while (static_cast<int32_t>(passives.size()) < count) {
      std::unique_ptr<P> created =
          Poolable<T>::template Instantiate<P>(*source, parent.Get(), clonesMade_);
      if (!created) {
        engine::Log::Error("Pool '" + name + "' could not clone its template; handing out " +
                           std::to_string(passives.size()) + " of " + std::to_string(count) +
                           " items.");
        count = static_cast<int32_t>(passives.size());
        break;
      }
      ++clonesMade_;
      passives.push_back(created.get());
      items_.push_back(std::move(created));
    }
    for (int32_t i = 0; i < count; ++i) {
      P* next = passives.front();
      passives.pop_front();
      next->SetIsActive(true);
      if (activator) activator(*next, i);
      if (std::find(actives.begin(), actives.end(), next) == actives.end()) actives.push_back(next);
    }
  }

  /// Hides the item and queues it as idle. A wrapper this pool does not own is ignored.
  void Release(P& wasted) {
    if (!Owns(wasted)) {
      engine::Log::Error("Pool '" + name + "' was asked to release an item it does not own.");
      return;
    }
    wasted.SetIsActive(false);
    passives.push_back(&wasted);
    std::erase(actives, &wasted);
  }

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("itemTemplate", itemTemplate);
    v("parent", parent);
  }

  /// The pool's name (a serialised setting).
  std::string name;
  /// The template cloned for new items (a serialised setting).
  engine::Ref<engine::Template> itemTemplate;
  /// Parent of the clones; null places them at the root of the active scene.
  engine::Ref<engine::Transform> parent;

 private:
  bool Owns(const P& item) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const std::unique_ptr<P>& owned) { return owned.get() == &item; });
  }
  void DropDestroyedIdle() {
    std::erase_if(passives, [](P* idle) { return idle->Item() == nullptr; });
    std::erase_if(items_, [this](const std::unique_ptr<P>& owned) {
      return owned->Item() == nullptr &&
             std::find(actives.begin(), actives.end(), owned.get()) == actives.end();
    });
  }

  std::deque<P*> passives;
  std::vector<P*> actives;
  std::deque<std::unique_ptr<P>> items_;
  // Numbers clones over the pool's life, so a dropped item's number is never given again.
  int32_t clonesMade_ = 0;
};

}  // namespace Common::Pool
