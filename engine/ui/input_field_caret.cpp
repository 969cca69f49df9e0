/*
 * Fills the caret graphic's mesh with at most one quad, read from the owning field at that moment:
 * the selection if it has width, otherwise the caret while it is shown.
 */
#include "engine/ui/input_field_caret.h"

#include "engine/ui/image_mesh.h"
#include "engine/ui/input_field.h"

ENGINE_REGISTER_TYPE(engine::ui::InputFieldCaret, "Engine.UI.InputFieldCaret")

namespace engine::ui {

void InputFieldCaret::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  InputField* field = owner();
  if (!field || !field->isFocused()) return;
  const Rect selection = field->SelectionRect();
  if (selection.width > 0.0f) {
    ImageMesh::Simple(vh, selection, {0, 0, 1, 1}, Color32(field->selectionColor()));
    return;
  }
  if (field->CaretShown())
    ImageMesh::Simple(vh, field->CaretRect(), {0, 0, 1, 1}, Color32(field->caretColor()));
}

}  // namespace engine::ui
