#include "ui/overlays/modals/feedback_modal.h"

#include "data/progress/progress.h"
#include "data/user/user_controller.h"
#include "foundation/localisation/localizator.h"
#include "sdk/tools/report_controller.h"

ENGINE_REGISTER_TYPE(UI::Modals::FeedbackModal, "UI.Modals.FeedbackModal")

namespace UI::Modals {

namespace {
std::string_view TypeName(FeedbackModal::ReportType type) {
  switch (type) {
    case FeedbackModal::ReportType::Feedback:
      return "Feedback";
    case FeedbackModal::ReportType::Support:
      return "Support";
    default:
      return "None";
  }
}
/// The slot's JSON without its line breaks and their indentation: a JSON text holds line breaks
/// only between its tokens, so one slot stays one line of the report.
std::string OneLine(std::string_view json) {
  std::string line;
  line.reserve(json.size());
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\n' && json[i] != '\r') {
      line += json[i];
      continue;
    }
    while (i + 1 < json.size() && (json[i + 1] == ' ' || json[i + 1] == '\t'))
      ++i;
  }
  return line;
}

}  // namespace

FeedbackModal* FeedbackModal::Show(ReportType type, std::function<void()> onSuccess) {
  FeedbackModal* window = Instantiate();
  if (!window) return nullptr;
  window->type = type;
  window->onSuccess = std::move(onSuccess);
  Tolvenex::Localizator::OnLanguageChanged.AddListener(*window, [window] { window->UpdateView(); });
  window->UpdateView();
  return window;
}

std::string FeedbackModal::Key(std::string_view part) const {
  return "FeedbackModal_" + std::string(part) + "_" +
         Tolvenex::LocalizeText::FirstLetterToUpper(TypeName(type));
}

std::string FeedbackModal::TitleKey() const {
  return Key("Title");
}
std::string FeedbackModal::InputFieldKey() const {
  return Key("InputField");
}

void FeedbackModal::UpdateView() {
  if (Tolvenex::LocalizeText* text = title.Get()) text->SetID(TitleKey());
  if (Tolvenex::LocalizeText* text = inputField.Get()) text->SetID(InputFieldKey());
}

std::string FeedbackModal::AdditionalData() {
  std::string data;
  if (const Data::Progress* progress = Data::Progress::Instance())
    for (const auto& [slot, json] : progress->GetSlotsAsJsons())
      data += "[" + slot + ", " + OneLine(json) + "]\n";
  std::string id;
  if (const User::UserController* user = User::UserController::Instance())
    id = user->UserInfo().Id().value_or(std::string());
  return data + "userid=" + id;
}

void FeedbackModal::SendReport() {
  const engine::ui::InputField* field = reportText.Get();
  if (!field || field->text().empty()) return;
  if (type == ReportType::Support)
    Tolvenex::ReportController::ContactSupport(field->text(), AdditionalData());
  else if (type == ReportType::Feedback)
    Tolvenex::ReportController::SendFeedback(field->text(), AdditionalData());
  if (onSuccess) onSuccess();
  Hide();
}

bool FeedbackModal::IsHidingAnimated() const {
  const engine::Animator* states = animator.Get();
  return states && states->GetBool("Hide");
}

void FeedbackModal::SetIsHidingAnimated(bool value) {
  if (engine::Animator* states = animator.Get()) states->SetBool("Hide", value);
}

bool FeedbackModal::TryHideAnimated() {
  SetIsHidingAnimated(true);
  if (!IsHidingAnimated()) return false;
  MarkHideUnderWay();
  return true;
}

}  // namespace UI::Modals
