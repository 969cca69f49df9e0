#include "ui/hud/widgets/miss_note.h"

#include <string>

#include "engine/core/game_object.h"

ENGINE_REGISTER_TYPE(Common::UI::MissNote, "Common.UI.MissNote")

namespace Common::UI {

void MissNote::Init(IMissNoteNotifier& source) {
  source.OnMissedActionsCountChanged().AddListener(*this, [this](int32_t n) { SetCount(n); });
  SetCount(0);
}

void MissNote::SetCount(int32_t count) {
  gameObject().SetActive(count > 0);
  if (engine::ui::Text* label = countLabel.Get()) label->SetText(std::to_string(count));
}

}  // namespace Common::UI
