// Reading Wavefront OBJ files (with the diffuse colours of their MTL materials) into meshes.
// OBJ is right-handed; the engine is left-handed, so x is mirrored and each triangle's winding
// reversed: a face that was in front stays in front. Each material used becomes one sub-mesh,
// in the order of the materials in the MTL file (faces without one come first), and its
// diffuse colour (Kd, alpha from d) becomes the colour of its vertices.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/graphics/mesh.h"

namespace engine {

/// `mtlDirectory` is where "mtllib" files are looked for (empty: no materials); they are read
/// only from regular files inside `mtlRoot` (empty: inside `mtlDirectory`), and a library that
/// is elsewhere counts as missing. `strict` turns the reader's warnings into errors. Null with
/// `error` set on failure.
std::unique_ptr<Mesh> ReadObjMesh(const std::string& objText,
                                  const std::filesystem::path& mtlDirectory, bool strict,
                                  std::string& error, const std::filesystem::path& mtlRoot = {});

}  // namespace engine
