// RichText: splits a text into runs of one style by its markup: <b>..</b>, <i>..</i>,
// <size=N>..</size> (N in font size units), <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name
// (black, blue, cyan, gray, grey, green, magenta, red, white, yellow) .. </color>. Tags nest;
// a closing tag closes the innermost open tag of its kind. Anything that is not one of these
// tags, or a closing tag with nothing open, is shown as it stands; tags left open run to the
// end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  float size = 0.0f;  ///< 0: the text's own size.
  bool hasColor = false;
  Color32 color;
};

class RichText {
 public:
  /// Without `rich`, one run of the whole text.
  static void Parse(std::string_view text, bool rich, bool bold, bool italic,
                    std::vector<TextRun>& runs);
};

}  // namespace engine::ui
