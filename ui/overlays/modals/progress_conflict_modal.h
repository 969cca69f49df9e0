// ProgressConflictModal: the window that shows the disagreeing copies of the saved game (this
// device's and the game server's) side by side while the progress holds more than one, and
// lets the player keep one. It follows the progress's list of copies: open while there are two
// or more, hidden once one is left. Views beyond the number of copies are hidden, so a copy
// that is no longer listed can never be chosen; a later list that needs them shows them again.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/rect_transform.h"
#include "ui/overlays/modals/animated_modal.h"
#include "ui/overlays/modals/progress_variant.h"

namespace UI::Modals {

class ProgressConflictModal : public AnimatedModal<ProgressConflictModal> {
  ENGINE_TYPE(ProgressConflictModal, AnimatedModal<ProgressConflictModal>)

 public:
  using States = std::vector<std::shared_ptr<Data::Progress::State>>;

  /// The parent of the variant views; the first view found under it is cloned for more.
  engine::Ref<engine::ui::RectTransform> variantsPlace;
  /// The template a further view is made from.
  engine::Ref<engine::Template> variantTemplate;

  template <class V>
  void Fields(V& v) {
    Modal::Fields(v);
    v("variantsPlace", variantsPlace);
    v("variantTemplate", variantTemplate);
  }

  static void Describe(engine::TypeBuilder<ProgressConflictModal>& t) {
    t.Method("Hide", &ProgressConflictModal::Hide);
  }

  /// With two or more copies the window opens (or stays) and shows them; otherwise it hides.
  static void ShowOrHide(const States& states);
  /// The open window; null when none, or when the open one is already on its way out.
  static ProgressConflictModal* Instance();

  void Init(const States& states);
  /// The views made so far, shown or not.
  std::vector<ProgressVariant*> Variants() const;

 private:
  std::optional<std::vector<engine::Ref<ProgressVariant>>> variants;
  inline static engine::Ref<ProgressConflictModal> instance;
};

}  // namespace UI::Modals
