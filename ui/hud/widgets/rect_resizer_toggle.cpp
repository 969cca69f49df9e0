#include "ui/hud/widgets/rect_resizer_toggle.h"

#include <algorithm>

#include "engine/ui/pointer_event_data.h"
#include "ui/hud/widgets/rect_resizer.h"

ENGINE_REGISTER_TYPE(UI::ResizeControllers::RectResizerToggle,
                     "UI.ResizeControllers.RectResizerToggle")

namespace UI::ResizeControllers {

void RectResizerToggle::Awake() {
  rectResizer_ = engine::Ref<RectResizer>(gameObject().GetComponentInParent<RectResizer>());
  if (RectResizer* resizer = rectResizer_.Get())
    resizer->OnResize.AddListener(*this, [this] { UpdateView(); });
  UpdateView();
}

void RectResizerToggle::UpdateView() {
  const RectResizer* resizer = rectResizer_.Get();
  if (!resizer) return;
  const bool minimized = std::find(minimizedPresetIndexes.begin(), minimizedPresetIndexes.end(),
                                   resizer->ActivePresetIndex) != minimizedPresetIndexes.end();
  if (engine::GameObject* image = minimizeImage.Get()) image->SetActive(!minimized);
  if (engine::GameObject* image = maximizeImage.Get()) image->SetActive(minimized);
}

void RectResizerToggle::OnPointerUp(engine::ui::PointerEventData& eventData) {
  if (!eventData.dragging) OnClicked.Invoke();
}

}  // namespace UI::ResizeControllers
