#include "data/startup.h"

#include "data/balance/balance.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"

namespace Data {

void Startup::Start() {
  StartCoroutine(Run());
}

engine::Routine Startup::Run() {
  engine::Log::Info("Waiting for Balance...");
  const engine::Ref<Balance> balance(Balance::Instance());
  while (balance && !balance->IsReady())
    co_await engine::NextFrame{};
  done_ = true;
}

}  // namespace Data

ENGINE_REGISTER_TYPE(Data::Startup, "Data.Startup")
