// Resource file loaders: other modules make their own file kinds loadable by resource path
// (meshes from .obj, textures from .png). Resources looks for JSON and text files first, then
// for a file with each registered extension in registration order.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/data_asset.h"

namespace engine {

/// Reads one file into an asset; null with `error` set when the file is not valid. `strict` is
/// the content check's mode: warnings of the format count as errors then.
using ResourceFileLoader = std::function<std::unique_ptr<DataAsset>(
    const std::filesystem::path& file, bool strict, std::string& error)>;

/// Makes files ending in `extension` (".obj") loadable. Call from a static initialiser, before
/// any engine runs.
void RegisterResourceFileLoader(std::string extension, ResourceFileLoader loader);
/// The registered loaders, in registration order.
const std::vector<std::pair<std::string, ResourceFileLoader>>& ResourceFileLoaders();

}  // namespace engine
