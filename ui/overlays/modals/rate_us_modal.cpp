#include "ui/overlays/modals/rate_us_modal.h"

#include <string>

#include "engine/application/application.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "ui/overlays/modals/feedback_modal.h"

ENGINE_REGISTER_TYPE(UI::Modals::RateUsModal, "UI.Modals.RateUsModal")

namespace UI::Modals {

bool RateUsModal::IsRated() {
  return engine::Storage::Prefs().GetInt(keyIsRated, 0) == 1;
}

void RateUsModal::SetIsRated(bool value) {
  engine::Storage::Prefs().SetInt(keyIsRated, value ? 1 : 0);
}

RateUsModal* RateUsModal::Show(bool force) {
  if (IsRated() && !force) return nullptr;
  RateUsModal* window = Instantiate();
  if (window) window->Init();
  return window;
}

void RateUsModal::Init() {
  SetRate(rateOnStart);
  if (engine::ui::Button* button = rateUsButton.Get()) {
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener(*this, [this] { OnRateUsButtonClick(); });
  }
}

void RateUsModal::SetRate(int32_t rateValue) {
  userRate = rateValue;
  for (size_t i = 0; i < stars.size(); ++i)
    if (engine::ui::Image* star = stars[i].Get())
      star->SetColor(static_cast<int32_t>(i) < rateValue ? checkedColor : uncheckedColor);
  if (engine::ui::Button* button = rateUsButton.Get()) button->SetInteractable(userRate > 0);
}

void RateUsModal::OnRateUsButtonClick() {
  if (userRate < allowedRate)
    OpenFeedbackModal();
  else
    Rate();
}

void RateUsModal::Rate() {
  engine::Application::Instance().OpenURL(std::string(storeLinkPrefix) +
                                          engine::Application::Instance().Identifier());
  SetIsRated(true);
  Hide();
}

void RateUsModal::OpenFeedbackModal() {
  FeedbackModal::Show(FeedbackModal::ReportType::Feedback, [] { SetIsRated(true); });
  Hide();
}

}  // namespace UI::Modals
