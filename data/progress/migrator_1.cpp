/*
 * Divides only the first balance, and only for exactly three or four owned buildings; 2048 with
 * three becomes 2.
 */
#include "data/progress/migrator_1.h"

namespace Data::progress {

void Migrator1::Migrate(GlobalSlot& slot) {
  if (slot.money.empty()) return;
  if (slot.ownedBuildings.size() == 4) {
    slot.money[0] /= 1099511627776.0;
  } else if (slot.ownedBuildings.size() == 3) {
    slot.money[0] /= 1024.0;
  }
}

}  // namespace Data::progress
