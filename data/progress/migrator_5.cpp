#include "data/progress/migrator_5.h"

namespace Data::progress {

void Migrator5::Migrate(const std::string& /*buildingName*/, BuildingSlot& slot) {
  if (slot.level <= 0) return;
  // Positions wrap at 32, so 32 levels or more own every bit.
  const uint32_t bits = slot.level >= 32 ? ~0u : (1u << slot.level) - 1u;
  slot.decorBits = static_cast<int32_t>(static_cast<uint32_t>(slot.decorBits) | bits);
}

}  // namespace Data::progress
