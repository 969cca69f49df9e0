#include "sdk/tools/www_loader.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/web/web_request.h"
#include "engine/web/web_service.h"
#include "sdk/tools/per_engine.h"

namespace Tolvenex {

namespace {

struct Held {
  engine::Ref<WWWLoader> instance;
};

}  // namespace

void WWWLoader::Load(const std::string& link, float breakTime,
                     std::function<void(const WWWLoaderResult&)> callback,
                     std::optional<engine::WebForm> postData) {
  engine::Engine* running = engine::Engine::Current();
  if (!running) return;
  Held& held = PerEngine<Held>();
  WWWLoader* loader = held.instance.Get();
  if (!loader) {
    engine::GameObject& object = engine::GameObject::Create("WWWLoader");
    running->scenes().DontDestroyOnLoad(object);
    loader = object.AddComponent<WWWLoader>();
    held.instance = engine::Ref<WWWLoader>(loader);
  }
  loader->StartCoroutine(loader->Run(link, breakTime, std::move(callback), std::move(postData)));
}

engine::Routine WWWLoader::Run(std::string link, float breakTime,
                               std::function<void(const WWWLoaderResult&)> callback,
                               std::optional<engine::WebForm> postData) {
  auto request =
      postData ? engine::WebRequest::Post(link, *postData) : engine::WebRequest::Get(link);
  const float seconds = std::isfinite(breakTime) ? std::max(0.0f, std::trunc(breakTime)) : 0.0f;
  request->SetTimeout(static_cast<int>(std::min(seconds, 86400.0f)));
  co_await engine::SendWebRequest{request};
  WWWLoaderResult result;
  // A reply with an error status is a failure, not a body to read.
  if (request->Result() == engine::WebResult::Success && request->ResponseCode() >= 200 &&
      request->ResponseCode() < 300) {
    result.Status = WWWLoaderResultStatus::Success;
    result.Result = request->Text();
  }
  if (callback) callback(result);
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::WWWLoader, "Tolvenex.WWWLoader")
