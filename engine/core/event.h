// TypedEvent: an event with zero to three arguments and its listeners, in the order added.
// Invoke calls the listeners present when it began (a listener added or removed meanwhile
// counts from the next invoke), content-bound listeners first. A listener added with an owner
// is skipped and forgotten once the owner is destroyed; owners that are merely inactive or
// disabled still receive events. A listener that throws is logged; the others still run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace engine {

/// Identifies one added listener, for RemoveListener.
struct ListenerToken {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ListenerToken&) const = default;
};

namespace detail {
inline uint64_t NextListenerToken() {
  static uint64_t next = 0;
  return ++next;
}
inline bool OwnerGone(ObjectId owner) {
  Object* object = ObjectTable::Find(owner);
  return !object || object->IsDestroyed();
}
void LogListenerException(const char* what);
}  // namespace detail

template <class... Args>
class TypedEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// A listener without owner: called until removed.
  ListenerToken AddListener(Listener listener) { return Add({}, std::move(listener)); }
  /// A listener that lives as long as `owner`.
  ListenerToken AddListener(const Object& owner, Listener listener) {
    return Add(owner.id(), std::move(listener));
  }
  void RemoveListener(ListenerToken token) {
    Edit([&](std::vector<Entry>& list) {
      std::erase_if(list, [&](const Entry& e) { return e.token == token.value; });
    });
  }
  /// Removes every listener of `owner`.
  void RemoveListeners(const Object& owner) {
    const ObjectId id = owner.id();
    Edit([&](std::vector<Entry>& list) {
      std::erase_if(list, [&](const Entry& e) { return e.owner == id; });
    });
  }
  void RemoveAllListeners() { listeners_.reset(); }

  /// A listener bound in content: `call` runs on `target` while the target lives.
  void AddContentListener(ObjectId target, std::function<void(Object&)> call) {
    auto list = contentListeners_ ? std::make_shared<std::vector<ContentEntry>>(*contentListeners_)
                                  : std::make_shared<std::vector<ContentEntry>>();
    list->push_back({target, std::move(call), {}});
    contentListeners_ = std::move(list);
  }
  /// A listener bound in content that receives the event's argument (one-argument events).
  void AddDynamicContentListener(ObjectId target,
                                 std::function<void(Object&, const void* value)> call) {
    auto list = contentListeners_ ? std::make_shared<std::vector<ContentEntry>>(*contentListeners_)
                                  : std::make_shared<std::vector<ContentEntry>>();
    list->push_back({target, {}, std::move(call)});
    contentListeners_ = std::move(list);
  }
  size_t contentListenerCount() const { return contentListeners_ ? contentListeners_->size() : 0; }

  size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

  void Invoke(Args... args) {
    if (auto content = contentListeners_) {
      for (const ContentEntry& e : *content) {
        Object* target = ObjectTable::Find(e.target);
        if (!target || target->IsDestroyed()) continue;
        if constexpr (sizeof...(Args) == 1) {
          if (e.dynamicCall) {
            Guard([&] { CallDynamic(e, *target, args...); });
            continue;
          }
        }
        Guard([&] { e.call(*target); });
      }
    }
    auto snapshot = listeners_;  // keeps this invoke's list alive whatever listeners do
    if (!snapshot) return;
    bool forget = false;
    for (const Entry& e : *snapshot) {
      if (e.owner && detail::OwnerGone(e.owner)) {
        forget = true;
        continue;
      }
      Guard([&] { e.listener(args...); });
    }
    if (forget)
      Edit([](std::vector<Entry>& list) {
        std::erase_if(list, [](const Entry& e) { return e.owner && detail::OwnerGone(e.owner); });
      });
  }

 private:
  struct Entry {
    uint64_t token;
    ObjectId owner;
    Listener listener;
  };
  struct ContentEntry {
    ObjectId target;
    std::function<void(Object&)> call;
    std::function<void(Object&, const void*)> dynamicCall;
  };
  template <class A>
  static void CallDynamic(const ContentEntry& e, Object& target, const A& value) {
    e.dynamicCall(target, &value);
  }

  ListenerToken Add(ObjectId owner, Listener listener) {
    const ListenerToken token{detail::NextListenerToken()};
    Edit([&](std::vector<Entry>& list) {
      list.push_back({token.value, owner, std::move(listener)});
    });
    return token;
  }
  template <class F>
  void Edit(F&& edit) {
    auto list = listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_)
                           : std::make_shared<std::vector<Entry>>();
    edit(*list);
    listeners_ = std::move(list);
  }
  template <class F>
  static void Guard(F&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      detail::LogListenerException(e.what());
    } catch (...) {
      detail::LogListenerException("unknown exception");
    }
  }

  std::shared_ptr<const std::vector<Entry>> listeners_;
  std::shared_ptr<const std::vector<ContentEntry>> contentListeners_;
};

/// The event without arguments.
using Event = TypedEvent<>;

}  // namespace engine
