// RectResizer: a panel whose size the player picks among a few layouts ("presets"). Dragged by
// a RectResizerHandle it follows the finger within minSize..MaxSize and, released, snaps
// (animated over snapDuration) to the nearest allowed preset; a RectResizerToggle steps through
// the allowed presets. Geometries are clamped for the parent's size and kept inside the
// screen's safe area when the top bar is not considered.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "ui/hud/widgets/rect_geometry.h"
#include "ui/hud/widgets/rect_resizer_toggle.h"

namespace UI::ResizeControllers {

class RectResizer : public engine::ui::UIBehaviour {
  ENGINE_TYPE(RectResizer, engine::ui::UIBehaviour)

 public:
  /// A drag or a snap begins.
  engine::Event OnResizeStart;
  /// After every change of the panel's geometry.
  engine::Event OnResize;
  /// A drag ended, or a snap arrived.
  engine::Event OnResizeFinish;
  int32_t ActivePresetIndex = 0;
  int32_t defaultPresetIndex = 0;
  Common::UI::RectGeometry minSize;
  Common::UI::RectGeometry maxSize;
  std::vector<Common::UI::RectGeometry> presets;
  float snapDuration = 0.25f;
  /// Keep the panel below the top bar.
  bool considerTopbar = false;
  engine::Vector2 topbarOffset{0.0f, 40.0f};
  engine::Ref<engine::ui::RectTransform> topbarRectTransform;
  std::set<int32_t> allowedPresets;
  std::vector<engine::Ref<RectResizerToggle>> toggleControllers;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("OnResizeStart", OnResizeStart);
    v("OnResize", OnResize);
    v("OnResizeFinish", OnResizeFinish);
    v("defaultPresetIndex", defaultPresetIndex);
    v("minSize", minSize);
    v("maxSize", maxSize);
    v("presets", presets);
    v("snapDuration", snapDuration);
    v("considerTopbar", considerTopbar);
    v("topbarOffset", topbarOffset);
    v("topbarRectTransform", topbarRectTransform);
  }

  int32_t DefaultPresetIndex() const { return defaultPresetIndex; }
  /// The preset at ActivePresetIndex; the full parent when there are no presets.
  Common::UI::RectGeometry ActivePreset() const;
  Common::UI::RectGeometry MaxSize() const;

  void SetPresetIndex(int32_t presetIndex, bool animated);
  void AllowPresets(std::span<const int32_t> presetIndexes, bool override, int32_t presetIndex);
  void AllowPresetsAndFit(std::span<const int32_t> presetIndexes, bool override,
                          int32_t presetIndex);
  void SetHandlersVisability(bool isActive);
  void SwitchPresetAndFit();
  void UpdatePreset();
  void UpdatePresetAndFit();
  void FitPreset(bool fit, bool animated);
  bool IsSnapping() const { return static_cast<bool>(fitPresetRoutine_); }

  void Awake() override;

 private:
  engine::Vector2 ParentSize() const;
  Common::UI::RectGeometry Target() const;
  void Apply(const Common::UI::RectGeometry& g);
  void StopSnap();
  engine::Routine Snap(bool animated);
  void OnHandleDragStart();
  void OnHandleDragMove(engine::Vector2 position, engine::Vector2 delta);
  void OnHandleDragFinish();

  engine::Coroutine fitPresetRoutine_;
};

}  // namespace UI::ResizeControllers
