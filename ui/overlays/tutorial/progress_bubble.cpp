#include "ui/overlays/tutorial/progress_bubble.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_screen.h"
#include "foundation/easing/ease.h"
#include "ui/overlays/tutorial/hint_canvas.h"

ENGINE_REGISTER_TYPE(UI::Tutorials::ProgressBubble, "UI.Tutorials.ProgressBubble")

namespace UI::Tutorials {

void ProgressBubble::Awake() {
  SortAboveRootCanvas(gameObject());
  if (engine::ui::Slider* bar = progressBar.Get()) bar->SetValue(0.0f);
  UpdatePivot();
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>())
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void ProgressBubble::Update() {
  UpdatePivot();
}

void ProgressBubble::Place(std::optional<engine::Vector2> position,
                           std::optional<engine::Vector2> anchor, std::optional<float> angle) {
  TemporalUI::Place(position, anchor, angle);
  UpdatePivot();
}

float ProgressBubble::ShowSceleEase(float t) {
  return Common::Easing::Ease::ElasticOut(t, 0.5f, 5.0f);
}

void ProgressBubble::SetMessage(std::string_view messageKey,
                                std::vector<Common::FormatArgument> args) {
  Tolvenex::LocalizeText* text = localizeText.Get();
  if (!text) return;
  text->SetArguments(std::move(args));
  text->SetID(std::string(messageKey));
}

void ProgressBubble::SetMessage(std::string_view messageKey,
                                Tolvenex::LocalizeText::CaseType caseType,
                                std::vector<Common::FormatArgument> args) {
  if (Tolvenex::LocalizeText* text = localizeText.Get()) text->SetLetters(caseType);
  SetMessage(messageKey, std::move(args));
}

void ProgressBubble::SetProgress(float progress) {
  if (engine::ui::Slider* bar = progressBar.Get()) bar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}

void ProgressBubble::AddProgress(float delta) {
  SetProgress(Progress() + delta);
}

float ProgressBubble::Progress() const {
  const engine::ui::Slider* bar = progressBar.Get();
  return bar ? bar->value() : 0.0f;
}

bool ProgressBubble::IsFinished() const {
  const engine::ui::Slider* bar = progressBar.Get();
  return bar && bar->value() >= finishedValue;
}

void ProgressBubble::UpdatePivot() {
  auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  const float width = engine::ui::UIScreen::size().x;
  if (!rect || !(width > 0.0f)) return;
  rect->ApplyChain();
  float x = transform().position().x / width;
  x += (0.5f - x) * 0.15f;
  rect->SetPivot({x, 0.0f});
  if (engine::ui::RectTransform* t = tail.Get()) {
    t->SetAnchorMin({x, 0.0f});
    t->SetAnchorMax({x, 0.0f});
  }
}

}  // namespace UI::Tutorials
