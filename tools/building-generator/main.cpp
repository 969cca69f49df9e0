// building-generator: writes the building scenes of the default content, with their meshes
// and clips, from the descriptions in buildings.cpp.
//
//   building-generator [CONTENT_DIR]    (default: content)
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/building-generator/scene_writer.h"

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::ifstream in(content / "resources/Data/Buildings.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto tints = building_generator::ReadTints(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "building-generator: %s\n", error.c_str());
    return 1;
  }
  // Files of buildings that no longer exist go, so that the content holds what is generated.
  for (const std::string& old : building_generator::ListGeneratedFiles(content))
    std::filesystem::remove(content / old);
  for (const auto& building : building_generator::DefaultBuildings()) {
    const auto found = tints.find(building.name);
    const auto files = building_generator::Generate(
        building, found == tints.end() ? decltype(found->second){} : found->second);
    if (!building_generator::WriteFiles(files, content, error)) {
      std::fprintf(stderr, "building-generator: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %zu files\n", building.name.c_str(), files.size());
  }
  return 0;
}
