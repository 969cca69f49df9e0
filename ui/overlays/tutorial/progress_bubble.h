// ProgressBubble: a speech bubble with a message and a progress bar, placed by the tutorial near
// what it talks about. Its tail points straight down at the spot while the bubble itself leans
// 15 % of the way toward the screen's centre, so a bubble at a screen edge stays on screen.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/localisation/format_argument.h"
#include "foundation/localisation/localize_text.h"
#include "ui/overlays/tutorial/temporal_ui.h"

namespace UI::Tutorials {

class ProgressBubble : public TemporalUI {
  ENGINE_TYPE(ProgressBubble, TemporalUI)

 public:
  /// The bar counts as full from 1 - 2^-12 on.
  static constexpr float finishedValue = 0.999755859375f;

  engine::Ref<Tolvenex::LocalizeText> localizeText;
  engine::Ref<engine::ui::Slider> progressBar;
  engine::Ref<engine::ui::RectTransform> tail;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("localizeText", localizeText);
    v("progressBar", progressBar);
    v("tail", tail);
  }

  void Awake() override;
  void Update() override;
  void Place(std::optional<engine::Vector2> position = std::nullopt,
             std::optional<engine::Vector2> anchor = std::nullopt,
             std::optional<float> angle = std::nullopt) override;
  float ShowSceleEase(float t) override;

  void SetMessage(std::string_view messageKey, std::vector<Common::FormatArgument> args = {});
  void SetMessage(std::string_view messageKey, Tolvenex::LocalizeText::CaseType caseType,
                  std::vector<Common::FormatArgument> args = {});
  /// Clamped to 0..1.
  void SetProgress(float progress);
  void AddProgress(float delta);
  float Progress() const;
  bool IsFinished() const;
  void UpdatePivot();
};

}  // namespace UI::Tutorials
