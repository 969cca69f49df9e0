// sound-generator: writes the game's sound effects and music loops (Ogg Vorbis) into the
// content from the descriptions in sounds.cpp.
//
//   sound-generator [CONTENT_DIR]    (default: content)
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sound-generator/synth.h"

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  for (const sound_generator::File& file : sound_generator::GenerateAll()) {
    if (file.bytes.empty()) {
      std::fprintf(stderr, "sound-generator: cannot encode %s\n", file.path.c_str());
      return 1;
    }
    const std::filesystem::path path = content / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "sound-generator: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu bytes\n", file.path.c_str(), file.bytes.size());
  }
  return 0;
}
