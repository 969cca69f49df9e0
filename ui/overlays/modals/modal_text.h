// The windows' rule for optional texts: a blank text hides its object.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace UI::Modals {

/// Shows `value` in `text` (when there is one), hiding the text's object when `value` is blank.
inline void ShowModalText(engine::ui::Text* text, const std::string& value) {
  if (!text) return;
  const bool blank = value.find_first_not_of(" \t\r\n") == std::string::npos;
  text->gameObject().SetActive(!blank);
  if (!blank) text->SetText(value);
}

}  // namespace UI::Modals
