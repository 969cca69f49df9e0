/*
 * Maps a registered type name to a resource path by swapping separators on a copy.
 */
#include "foundation/singletons/asset_path.h"

#include <algorithm>

namespace Tolvenex::Helpers::Singletons {

std::string AssetPathOf(const engine::TypeInfo& type) {
  std::string path = type.fullName;
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

}  // namespace Tolvenex::Helpers::Singletons
