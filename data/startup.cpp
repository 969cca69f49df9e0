/*
 * Runs the start-up sequence as a coroutine that gives way to the next frame while it polls.
 * Balance must report ready before the progress is touched, and the flag behind IsDone() is raised
 * last.
 */
#include "data/startup.h"

#include <memory>

#include "data/balance/balance.h"
#include "data/progress/distributor.h"
#include "data/progress/progress.h"
#include "data/user/remote_mediator.h"
#include "data/user/user_controller.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "foundation/init/init_framework.h"

namespace Data {

void Startup::Start() {
  StartCoroutine(Run());
}

engine::Routine Startup::Run() {
  engine::Log::Info("Waiting for Balance...");
  const engine::Ref<Balance> balance(Balance::Instance());
  // The reference is tested again on every frame, so the wait also ends if it becomes empty.
  while (balance && !balance->IsReady())
    co_await engine::NextFrame{};

  const engine::Ref<Progress> progress(Progress::Instance());
  if (progress) {
    // Set before Init() is called. Without a UserController the remote mediator stays null, and
    // CreateDefault still gets the owner.
    progress->SetDistributionFactory([](Progress& owner) {
      std::shared_ptr<progress::Mediator> remote;
      if (User::UserController* user = User::UserController::Instance())
        remote = std::make_shared<progress::RemoteMediator>(*user, owner);
      return Progress::Distributor::CreateDefault(owner, std::move(remote));
    });
    progress->Init();
    engine::Log::Info("Waiting for Progress...");
    while (progress && !Common::InitFramework::IsInitialized(*progress))
      co_await engine::NextFrame{};
    if (progress)
      engine::Log::Info("Progress ready: " + std::to_string(progress->OwnedBuildings().size()) +
                        " buildings owned");
  }
  done_ = true;
}

}  // namespace Data

ENGINE_REGISTER_TYPE(Data::Startup, "Data.Startup")
