// TutorialModal: a window of the tutorial, made from the template UI/Modals/Tutorial/<id>. Its
// texts and controls are listed in the template so that a scenario can fill and lock them;
// `onHide` runs when the window begins to hide.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "ui/overlays/modals/animated_modal.h"

namespace UI::Modals {

class TutorialModal : public AnimatedModal<TutorialModal> {
  ENGINE_TYPE(TutorialModal, AnimatedModal<TutorialModal>)

 public:
  std::vector<engine::Ref<engine::ui::Text>> texts;
  std::vector<engine::Ref<engine::ui::Selectable>> selectables;
  std::function<void()> onHide;

  template <class V>
  void Fields(V& v) {
    Modal<TutorialModal>::Fields(v);
    v("texts", texts);
    v("selectables", selectables);
  }
  static void Describe(engine::TypeBuilder<TutorialModal>& t) {
    t.Method("Hide", &TutorialModal::Close);
  }

  /// The template's path for a window id: UI/Modals/Tutorial/<id>.
  static std::string PathOf(std::string_view modalId);
  /// A new window; null (logged) when the template is missing.
  static TutorialModal* Show(std::string_view modalId, std::function<void()> onHide = {});

  TutorialModal& SetText(const std::vector<std::string>& values);
  /// The translations of `keys`, first letter capitalised.
  TutorialModal& SetTextLocalized(const std::vector<std::string>& keys);
  TutorialModal& SetInteractable(const std::vector<bool>& interactables);

  void Awake() override;
  void Close() { Hide(); }

 protected:
  void OnWillHide() override;
};

}  // namespace UI::Modals
