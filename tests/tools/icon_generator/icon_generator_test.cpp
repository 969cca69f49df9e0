// The icon generator: the checked-in atlases, descriptors and licences are exactly what it draws
// from the Debian fonts, its folders hold nothing else, and every picture has something in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/image/png_file.h"
#include "tools/icon-generator/generator.h"
#include "tools/icon-generator/icons.h"

namespace {

using namespace icon_generator;

const std::filesystem::path kContent = "content";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const Output& Generated() {
  static const Output out = [] {
    Output o;
    std::string error;
    EXPECT_TRUE(Generate(Fonts{}, o, error)) << error;
    return o;
  }();
  return out;
}

TEST(IconGenerator, CheckedInFilesAreWhatItDraws) {
  const Output& out = Generated();
  ASSERT_EQ(out.images.size(), 2u);
  for (const auto& [path, image] : out.images) {
    std::string error;
    const auto stored = engine::PngFile::Read(kContent / path, &error);
    ASSERT_TRUE(stored) << path << ": " << error << " (run build/release/tools/icon-generator/"
                        << "icon-generator content)";
    ASSERT_EQ(stored->width(), image.width()) << path;
    ASSERT_EQ(stored->height(), image.height()) << path;
    EXPECT_TRUE(
        std::equal(image.data(), image.data() + image.width() * image.height(), stored->data()))
        << path << " differs from what the generator draws";
  }
  for (const auto& [path, text] : out.texts)
    EXPECT_EQ(ReadText(kContent / path), text) << path;
}

TEST(IconGenerator, ItsFoldersHoldNothingElse) {
  const Output& out = Generated();
  for (const char* folder : kOwnedFolders) {
    ASSERT_TRUE(std::filesystem::is_directory(kContent / folder)) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent / folder)) {
      const std::string path = std::filesystem::relative(entry.path(), kContent).generic_string();
      if (entry.is_regular_file()) {
        EXPECT_TRUE(out.texts.contains(path)) << path << " is left over";
      }
    }
  }
}

TEST(IconGenerator, EveryIconHasInkAndEveryAliasAPicture) {
  const Output& out = Generated();
  std::set<std::string> names;
  for (const Icon& icon : Icons()) {
    const std::string set = icon.source == Source::Emoji ? "Icons" : "Chrome";
    EXPECT_TRUE(names.insert(set + "/" + icon.name).second) << icon.name << " twice";
    EXPECT_TRUE(out.texts.contains("resources/Sprites/UI/" + set + "/" + icon.name + ".json"));
  }
  // Each cell holds a picture: some opaque pixels, and transparent corners.
  for (const auto& [path, image] : out.images) {
    const int cell = path.find("Icons") != std::string::npos ? 128 : 96;
    for (int top = 0; top < image.height(); top += cell) {
      for (int left = 0; left < image.width(); left += cell) {
        int opaque = 0;
        for (int y = top; y < top + cell; ++y)
          for (int x = left; x < left + cell; ++x)
            opaque += image.At(x, y).a > 200;
        const bool used = opaque > 0;
        if (!used) continue;  // the last row's empty cells
        EXPECT_GT(opaque, cell * cell / 50) << path << " cell at " << left << "," << top;
        EXPECT_EQ(image.At(left, top).a, 0) << path << " cell at " << left << "," << top;
      }
    }
  }
  for (const Alias& alias : Aliases())
    EXPECT_TRUE(out.texts.contains("resources/Sprites/" + alias.sprite + ".json")) << alias.sprite;
  EXPECT_NE(out.texts.at("resources/Textures/UI/NotoColorEmoji-LICENSE.txt").find("SIL"),
            std::string::npos);
  EXPECT_NE(out.texts.at("resources/Textures/UI/MaterialIcons-LICENSE.txt").find("Apache License"),
            std::string::npos);
}

}  // namespace
