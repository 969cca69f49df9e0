// IAuthenticator: one way of signing in to a service, given what it needs to reach it.
#pragma once

#include <string_view>

#include "engine/tasks/task.h"

namespace User {

template <class AuthResult, class Context>
class IAuthenticator {
 public:
  virtual ~IAuthenticator() = default;
  virtual engine::Task<AuthResult> AuthenticateAsync(Context& context) = 0;
  /// The full type name the sign-in lines name.
  virtual std::string_view TypeName() const = 0;
};

}  // namespace User
