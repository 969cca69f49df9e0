#include "ui/overlays/modals/progress_variant.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "data/content/buildings.h"
#include "data/progress/mediator.h"
#include "engine/application/culture.h"
#include "engine/core/engine.h"

ENGINE_REGISTER_TYPE(UI::Modals::ProgressVariant, "UI.Modals.ProgressVariant")

namespace UI::Modals {

namespace {
int32_t LocalOffsetSeconds() {
  engine::Engine* running = engine::Engine::Current();
  return running ? running->clock().LocalOffsetSeconds() : 0;
}
}  // namespace

void ProgressVariant::Init(std::shared_ptr<const Data::Progress::IState> shown) {
  state = std::move(shown);
  if (!state) return;
  const std::string source(Data::progress::SourceName(state->Source()));
  if (Tolvenex::LocalizeText* text = title.Get()) text->SetID("ProgressConflict_" + source);
  if (engine::ui::Graphic* background = titleBackground.Get())
    background->SetColor(state->Source() == Data::Progress::StateSource::Remote ? colorTitleRemote
                                                                                : colorTitleLocal);
  if (engine::ui::Image* icon = lastBuildingIcon.Get()) {
    engine::Sprite* sprite = nullptr;
    const auto& owned = state->OwnedBuildings();
    if (!owned.empty())
      if (Data::Buildings* buildings = Data::Buildings::Instance())
        if (const auto* info = (*buildings)[owned.back()]) sprite = info->Icon();
    icon->SetSprite(sprite);
    icon->gameObject().SetActive(sprite != nullptr);
  }
  if (Tolvenex::LocalizeText* text = buildingsAmount.Get())
    text->SetArgument(0, static_cast<int32_t>(state->OwnedBuildings().size()), false);
  if (engine::ui::Text* text = hardAmount.Get()) text->SetText(std::to_string(state->MoneyHard()));
  if (Tolvenex::LocalizeText* text = date.Get())
    text->SetArgument(
        0, FormatDate(state->ChangeTime(), LocalOffsetSeconds(), engine::Culture::Current()),
        false);
  if (engine::ui::Button* button = chooseButton.Get()) {
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(*this, [this] { Choose(); });
  }
  if (Tolvenex::LocalizeText* text = chooseButtonLabel.Get())
    text->SetID("ProgressConflict_Button_" + source);
}

void ProgressVariant::Choose() {
  if (!state) return;
  if (Data::Progress* progress = Data::Progress::Instance())
    progress->ResolveConflict(state->Source());
}

std::string ProgressVariant::FormatDate(Data::Progress::IState::TimePoint time,
                                        int32_t localOffsetSeconds,
                                        const engine::Culture& culture) {
  using namespace std::chrono;
  const sys_seconds local = floor<seconds>(time) + seconds(localOffsetSeconds);
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss clock{local - day};
  char digits[32];
  std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(date.day()));
  std::string text = "\n" + std::string(digits) + " " +
                     culture.MonthGenitiveNames()[static_cast<unsigned>(date.month()) - 1];
  std::snprintf(digits, sizeof digits, " %04d (%02d:%02d)", static_cast<int>(date.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
  return text + digits;
}

}  // namespace UI::Modals
