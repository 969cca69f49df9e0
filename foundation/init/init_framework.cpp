#include "foundation/init/init_framework.h"

#include "engine/log/log.h"

namespace Common {

void InitFramework::SetInitialized(const engine::Object& object, IInitIndicator& indicator) {
  const std::string& name = object.GetType().fullName;
  if (initialized->insert(object.id()).second)
    engine::Log::Info(name + " is initialized");
  else
    engine::Log::Warning(name + " is initialized again");
  indicator.OnInitialized().Invoke();
}

bool InitFramework::IsInitialized(const engine::Object& self) {
  return initialized->contains(self.id());
}

void InitFramework::LogMissingAsset(const engine::TypeInfo& type) {
  engine::Log::Error(type.fullName +
                     " is missing, so what waits for its initialization never runs.");
}

}  // namespace Common
