// WWWLoader: the SDK's web loader: a request with a result callback, run as a routine on a
// persistent object ("WWWLoader") so that it outlives the scene that asked. The callback gets
// Success with the body, or Fail with an empty text on a network or HTTP error (a status outside
// 2xx included).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/web/web_form.h"

namespace Tolvenex {

enum class WWWLoaderResultStatus : int32_t { Success = 0, Fail = 1 };

struct WWWLoaderResult {
  WWWLoaderResultStatus Status = WWWLoaderResultStatus::Fail;
  std::string Result;
};

class WWWLoader : public engine::Behaviour {
  ENGINE_TYPE(WWWLoader, engine::Behaviour)
 public:
  /// GET `link`, or POST `postData` when given; the time-out is `breakTime` in whole seconds.
  static void Load(const std::string& link, float breakTime,
                   std::function<void(const WWWLoaderResult&)> callback,
                   std::optional<engine::WebForm> postData = std::nullopt);

 private:
  engine::Routine Run(std::string link, float breakTime,
                      std::function<void(const WWWLoaderResult&)> callback,
                      std::optional<engine::WebForm> postData);
};

}  // namespace Tolvenex
