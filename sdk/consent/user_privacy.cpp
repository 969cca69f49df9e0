#include "sdk/consent/user_privacy.h"

#include "sdk/consent/tolvenex_consent_dialog.h"
#include "sdk/consent/tolvenex_dialog.h"

namespace Tolvenex {

void UserPrivacy::Init(std::function<void()> onDataCollected, int32_t age) {
  this->onDataCollected = std::move(onDataCollected);
  TolvenexConsentDialog* dialog = TolvenexConsentDialog::Instance();
  if (!dialog) {
    // Without the dialog nothing can be asked: the start-up goes on without answers.
    if (auto done = std::exchange(this->onDataCollected, nullptr)) done();
    return;
  }
  dialog->Show([this](const TolvenexConsentDialogData& data) { ParseDialogData(data); }, false,
               false, age, true);
}

void UserPrivacy::ResetConsent() {
  TolvenexConsentDialog* dialog = TolvenexConsentDialog::Instance();
  if (!dialog) return;
  dialog->Show([this](const TolvenexConsentDialogData& data) { ParseDialogData(data); }, true,
               false, answers ? answers->UserAge : 0, false);
}

void UserPrivacy::ParseDialogData(const TolvenexConsentDialogData& data) {
  answers = data;
  if (auto done = std::exchange(onDataCollected, nullptr)) {
    done();
  } else if (TolvenexDialog* window = TolvenexDialog::Instance()) {
    window->Show("Consent was changed", "Please restart game to apply changes.", "OK");
  }
}

}  // namespace Tolvenex
