#include "ui/overlays/tutorial/tutorial_modal.h"

#include <algorithm>
#include <utility>

#include "foundation/localisation/localizator.h"
#include "foundation/localisation/localize_text.h"

ENGINE_REGISTER_TYPE(UI::Modals::TutorialModal, "UI.Modals.TutorialModal")

namespace UI::Modals {

std::string TutorialModal::PathOf(std::string_view modalId) {
  std::string space = StaticType().fullName;
  space.resize(space.rfind('.'));
  std::replace(space.begin(), space.end(), '.', '/');
  return space + "/Tutorial/" + std::string(modalId);
}

TutorialModal* TutorialModal::Show(std::string_view modalId, std::function<void()> onHide) {
  TutorialModal* modal = Instantiate(PathOf(modalId));
  if (modal) modal->onHide = std::move(onHide);
  return modal;
}

TutorialModal& TutorialModal::SetText(const std::vector<std::string>& values) {
  const size_t n = std::min(values.size(), texts.size());
  for (size_t i = 0; i < n; ++i)
    if (engine::ui::Text* text = texts[i].Get()) text->SetText(values[i]);
  return *this;
}

TutorialModal& TutorialModal::SetTextLocalized(const std::vector<std::string>& keys) {
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const std::string& key : keys)
    values.push_back(
        Tolvenex::LocalizeText::FirstLetterToUpper(Tolvenex::Localizator::ToLocalized(key)));
  return SetText(values);
}

TutorialModal& TutorialModal::SetInteractable(const std::vector<bool>& interactables) {
  const size_t n = std::min(interactables.size(), selectables.size());
  for (size_t i = 0; i < n; ++i)
    if (engine::ui::Selectable* control = selectables[i].Get())
      control->SetInteractable(interactables[i]);
  return *this;
}

void TutorialModal::Awake() {
  AnimatedModal<TutorialModal>::Awake();
  // The base played "Show" as the window was created, before its own fields had settled.
  Animate(animationShow);
}

void TutorialModal::OnWillHide() {
  if (onHide) onHide();
}

}  // namespace UI::Modals
