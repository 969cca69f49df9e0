// CancellationRegistration: the handle of a callback registered on a CancellationToken. The
// callback stays registered while the handle lives; destroying it (or Unregister) removes it.
// A callback that is already running on another thread may still finish after that.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class CancellationState;
}

class [[nodiscard]] CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id);
  ~CancellationRegistration();
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;

  void Unregister();

 private:
  std::weak_ptr<detail::CancellationState> state_;
  uint64_t id_ = 0;
};

}  // namespace engine
