// IDependOnInit<T>: a marker that a class waits for the singleton T to report initialisation.
// InitFramework::AfterInit<T> accepts only dependants that declare it; a class may declare it
// once for each T it waits for.
#pragma once

namespace Common {

template <class T>
class IDependOnInit {
 protected:
  ~IDependOnInit() = default;
};

}  // namespace Common
