#include "services/sdk_facade.h"

#include "sdk/tolvenex_locator.h"

namespace Services {
namespace {
Tolvenex::ITolvenex* replacement = nullptr;
}

Tolvenex::ITolvenex& Sdk() {
  return replacement ? *replacement : Tolvenex::TolvenexLocator::getPlugin();
}

void SetSdkForTesting(Tolvenex::ITolvenex* facade) {
  replacement = facade;
}

}  // namespace Services
