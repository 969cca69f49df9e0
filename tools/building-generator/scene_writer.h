// SceneWriter: turns building descriptions into content: the scene file
// scenes/Buildings/<Name>.json and, under resources/, the pieces' meshes
// (Meshes/Buildings/<Name>/<Piece>.obj) and animation clips
// (Animations/Buildings/<Name>/<Piece>.json). The colours come from the building definitions
// (resources/Data/Buildings.json): each piece takes its element's tint in its building.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/building-generator/description.h"

namespace building_generator {

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
};

/// The files of the generated content: path relative to the content folder → text.
using ContentFiles = std::map<std::string, std::string>;

/// The element tints per building from a building definitions file's text; empty on error.
std::map<std::string, std::map<std::string, Rgba>> ReadTints(const std::string& definitions,
                                                             std::string& error);

/// Every file of the building: its scene, meshes and clips.
ContentFiles Generate(const BuildingDescription& building,
                      const std::map<std::string, Rgba>& tints);

/// Writes the files under `contentRoot`; false with `error` on the first failure.
bool WriteFiles(const ContentFiles& files, const std::filesystem::path& contentRoot,
                std::string& error);

/// The files the generator owns under `contentRoot` now (for the drift check).
std::vector<std::string> ListGeneratedFiles(const std::filesystem::path& contentRoot);

}  // namespace building_generator
