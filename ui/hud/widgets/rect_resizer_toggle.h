// RectResizerToggle: a button inside a resizable panel that switches it to its next allowed
// preset, showing a maximise picture while the active preset counts as minimised and a minimise
// picture otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"

namespace UI::ResizeControllers {

class RectResizer;

class RectResizerToggle : public engine::ui::UIBehaviour,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
  ENGINE_TYPE(RectResizerToggle, engine::ui::UIBehaviour)

 public:
  engine::Event OnClicked;
  /// The presets that count as minimised.
  std::vector<int32_t> minimizedPresetIndexes;
  engine::Ref<engine::GameObject> minimizeImage;
  engine::Ref<engine::GameObject> maximizeImage;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("OnClicked", OnClicked);
    v("minimizedPresetIndexes", minimizedPresetIndexes);
    v("minimizeImage", minimizeImage);
    v("maximizeImage", maximizeImage);
  }

  /// Shows the picture for the resizer's active preset.
  void UpdateView();

  void Awake() override;
  void OnPointerDown(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 private:
  engine::Ref<RectResizer> rectResizer_;
};

}  // namespace UI::ResizeControllers
