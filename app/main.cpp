#include "engine/log/log.h"

int main() {
  engine::Log::Info("boot");
  return 0;
}
