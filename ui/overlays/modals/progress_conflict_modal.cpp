#include "ui/overlays/modals/progress_conflict_modal.h"

#include "foundation/extensions/extensions_component.h"

ENGINE_REGISTER_TYPE(UI::Modals::ProgressConflictModal, "UI.Modals.ProgressConflictModal")

namespace UI::Modals {

ProgressConflictModal* ProgressConflictModal::Instance() {
  ProgressConflictModal* open = instance.Get();
  // One that is hiding is gone for the player: a conflict arriving now gets a new window.
  return open && !open->IsHiding() ? open : nullptr;
}

void ProgressConflictModal::ShowOrHide(const States& states) {
  if (states.size() > 1) {
    ProgressConflictModal* window = Instance();
    if (!window) {
      window = Instantiate();
      instance = window;
    }
    if (window) window->Init(states);
    return;
  }
  if (ProgressConflictModal* window = Instance()) window->Hide();
}

void ProgressConflictModal::Init(const States& states) {
  engine::ui::RectTransform* place = variantsPlace.Get();
  engine::Template* itemTemplate = variantTemplate.Get();
  if (!place || !itemTemplate) return;
  using Tolvenex::Helpers::Extensions::ExtensionsComponent;
  for (size_t i = 0; i < states.size(); ++i) {
    ProgressVariant* view = ExtensionsComponent::GetChildOrClone<ProgressVariant>(
        *place, static_cast<int32_t>(i), variants, *itemTemplate);
    if (!view) continue;
    view->gameObject().SetActive(true);
    view->Init(states[i]);
  }
  if (!variants) return;
  for (size_t i = states.size(); i < variants->size(); ++i)
    if (ProgressVariant* extra = (*variants)[i].Get()) extra->gameObject().SetActive(false);
}

std::vector<ProgressVariant*> ProgressConflictModal::Variants() const {
  std::vector<ProgressVariant*> views;
  if (variants)
    for (const auto& view : *variants)
      if (view) views.push_back(view.Get());
  return views;
}

}  // namespace UI::Modals
