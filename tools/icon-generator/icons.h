// The interface's icon set: which glyph of which Debian font each sprite is drawn from. Colour
// pictures (coins, gems, stars, clocks, gifts ...) come from Noto Color Emoji, the chrome
// (settings, close, lock, arrows, play ...) from Material Design Icons, drawn white so that an
// image's colour tints it. Aliases give the game's older sprite paths (currency styles, boosts,
// buildings, decorations, elements) one of these pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon_generator {

enum class Source { Emoji, Chrome };

struct Icon {
  std::string name;  ///< The sprite's name within its set.
  Source source;
  uint32_t codepoint;
};

struct Alias {
  std::string sprite;  ///< A resource path under Sprites/ ("Style/Soft").
  std::string icon;    ///< The name of an icon of `source`.
  Source source = Source::Emoji;
};

const std::vector<Icon>& Icons();
const std::vector<Alias>& Aliases();

}  // namespace icon_generator
