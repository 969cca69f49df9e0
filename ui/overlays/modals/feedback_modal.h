// FeedbackModal: the player's message to the studio. What was typed goes, with every slot of
// the current saved game and the user's identifier, into a feedback or support mail draft made
// by the issue reporter; an empty message sends nothing and keeps the window open. Its hide is
// the state machine's "Hide", whose clip ends in DestroySelf.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/input_field.h"
#include "foundation/localisation/localize_text.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class FeedbackModal : public AnimatedModal<FeedbackModal> {
  ENGINE_TYPE(FeedbackModal, AnimatedModal<FeedbackModal>)

 public:
  enum class ReportType : int32_t { None = 0, Feedback = 1, Support = 2 };

  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<Tolvenex::LocalizeText> inputField;
  engine::Ref<engine::ui::InputField> reportText;
  engine::Ref<engine::Animator> animator;

  template <class V>
  void Fields(V& v) {
    Modal<FeedbackModal>::Fields(v);
    v("title", title);
    v("inputField", inputField);
    v("reportText", reportText);
    v("animator", animator);
  }
  static void Describe(engine::TypeBuilder<FeedbackModal>& t) {
    t.Method("SendReport", &FeedbackModal::SendReport);
    t.Method("DestroySelf", &FeedbackModal::DestroySelf);
    t.Method("Hide", &FeedbackModal::Hide);
  }

  static FeedbackModal* Show(ReportType type, std::function<void()> onSuccess);

  /// "FeedbackModal_Title_Feedback", "FeedbackModal_Title_Support", ...
  std::string TitleKey() const;
  std::string InputFieldKey() const;
  ReportType Type() const { return type; }
  void UpdateView();
  void SendReport();
  /// One "[slot, json]" line per slot of the current saved game (its JSON on one line), then
  /// "userid=<id>".
  static std::string AdditionalData();

  bool IsHidingAnimated() const;
  void SetIsHidingAnimated(bool value);

 protected:
  bool TryHideAnimated() override;

 private:
  std::string Key(std::string_view part) const;

  ReportType type = ReportType::None;
  std::function<void()> onSuccess;
};

}  // namespace UI::Modals
