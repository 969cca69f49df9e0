// InputFieldCaret: the graphic an InputField makes over its text component to draw the caret
// or the selection while focused (nothing otherwise). It takes no pointer hits.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/maskable_graphic.h"

namespace engine::ui {

class InputField;

class InputFieldCaret : public MaskableGraphic {
  ENGINE_TYPE(InputFieldCaret, MaskableGraphic)

 public:
  InputField* owner() const { return owner_.Get(); }
  void SetOwner(InputField* value) { owner_ = value; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<InputField> owner_;
};

}  // namespace engine::ui
