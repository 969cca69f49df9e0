// The icon generator: rasterises the icon set (icons.h) with FreeType from the Debian fonts into
// two atlases, writes a sprite descriptor per icon and per alias, and copies the fonts' licences
// beside the atlases. Everything is made in memory first, so that a test can compare it with
// the checked-in content.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/image/image.h"

namespace icon_generator {

struct Fonts {
  std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::filesystem::path chrome =
      "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
  std::filesystem::path emojiCopyright = "/usr/share/doc/fonts-noto-color-emoji/copyright";
  std::filesystem::path chromeCopyright =
      "/usr/share/doc/fonts-material-design-icons-iconfont/copyright";
  /// Debian's copyright files point to the common licence texts instead of holding them.
  std::filesystem::path apache = "/usr/share/common-licenses/Apache-2.0";
};

/// Every file the generator makes, by path relative to the content root.
struct Output {
  std::map<std::string, engine::Image> images;
  std::map<std::string, std::string> texts;
};

/// The folders whose every file the generator makes (nothing else may lie there).
inline constexpr const char* kOwnedFolders[] = {"resources/Sprites/UI/Icons",
                                                "resources/Sprites/UI/Chrome"};

/// False, with `error` saying which font or glyph failed, when something cannot be made.
bool Generate(const Fonts& fonts, Output& out, std::string& error);

/// Writes `out` under `contentRoot`, replacing what is there; false with `error` on failure.
bool Write(const Output& out, const std::filesystem::path& contentRoot, std::string& error);

}  // namespace icon_generator
