// Poolable: the pool's wrapper around one pooled component. The component is a clone of an
// object template (the engine clones templates, not live objects), named by its number in the
// pool. The wrapper holds the component by Ref: it reads null once the clone was destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "foundation/extensions/extensions_object.h"
#include "foundation/extensions/extensions_template.h"

namespace Common::Pool {

template <class T>
class Poolable {
 public:
  Poolable() = default;
  virtual ~Poolable() = default;
  Poolable(const Poolable&) = delete;
  Poolable& operator=(const Poolable&) = delete;

  /// The pooled component; null once it was destroyed.
  T* Item() const { return item.Get(); }

  /// Shows or hides the item's object.
  void SetIsActive(bool active) {
    if (T* target = item.Get()) target->gameObject().SetActive(active);
  }

  /// A new wrapper around a clone of `itemTemplate` under `parent`, its object named with the
  /// postfix `id`. Null (logged) when the template does not build or its root has no T.
  template <class P>
  static std::unique_ptr<P> Instantiate(const engine::Template& itemTemplate,
                                        engine::Transform* parent, int32_t id) {
    static_assert(std::is_base_of_v<Poolable<T>, P>, "P must wrap T");
    using Tolvenex::Helpers::Extensions::ExtensionsTemplate;
    if (!ExtensionsTemplate::RootHas(itemTemplate, T::StaticType())) {
      engine::Log::Error("Template '" + ExtensionsTemplate::Label(itemTemplate) + "' has no " +
                         T::StaticType().fullName + " on its root to pool.");
      return nullptr;
    }
    T* component = engine::Instantiate<T>(itemTemplate, parent);
    if (!component) return nullptr;
    Tolvenex::Helpers::Extensions::ExtensionsObject::SetNamePostfix(*component, id);
    auto wrapper = std::make_unique<P>();
    static_cast<Poolable<T>&>(*wrapper).item = engine::Ref<T>(component);
    return wrapper;
  }

 private:
  engine::Ref<T> item;
};

}  // namespace Common::Pool
