// StorageObjectList: one page of a storage listing, in the server's order; an empty cursor means
// the listing is complete, any other is passed back unchanged for the next page.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/storage_object.h"

namespace engine {

struct StorageObjectList {
  std::vector<StorageObject> objects;
  std::string cursor;
};

}  // namespace engine
