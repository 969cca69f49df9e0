// The resource path of a singleton type: its registered dotted name with every "." turned into
// "/" ("Data.Progress" is loaded from "Data/Progress"). Both singleton bases use this one rule.
#pragma once

#include <string>

#include "engine/core/type_info.h"

namespace Tolvenex::Helpers::Singletons {

std::string AssetPathOf(const engine::TypeInfo& type);

}  // namespace Tolvenex::Helpers::Singletons
