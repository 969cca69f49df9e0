// MenuBody: one tab's scrollable body of rows inside the resizable panel. It knows its menu and
// the presets it allows, keeps separator lines between rows, shows every row while the panel is
// resized and reports how many rows offer an action now (the tab's badge).
// MenuBodyRow: the base of the element and upgrade rows; a held buy button turns into a growing
// stream of purchases while the row keeps the menu busy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/widgets/miss_note.h"

namespace Gameplay {
class Building;
}

namespace UI::Menu {

class Menu;
enum class TabType : int32_t;

class MenuBody : public engine::Behaviour, public Common::UI::IMissNoteNotifier {
  ENGINE_TYPE(MenuBody, engine::Behaviour)

 public:
  static constexpr float scrollBarFadeTime = 1.0f;

  std::vector<int32_t> allowedResizerPresets{0};
  engine::Ref<engine::ui::Graphic> scrollBarView;
  engine::Ref<engine::Template> separationLineUiTemplate;
  engine::Ref<engine::ui::RectTransform> itemsPlace;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("allowedResizerPresets", allowedResizerPresets);
    v("scrollBarView", scrollBarView);
    v("separationLineUiTemplate", separationLineUiTemplate);
    v("itemsPlace", itemsPlace);
  }

  engine::TypedEvent<int32_t>& OnMissedActionsCountChanged() override { return onMissed_; }
  const std::vector<int32_t>& AllowedResizerPresets() const { return allowedResizerPresets; }
  const std::vector<engine::Ref<engine::GameObject>>& SeparationLines() const {
    return separationLines_;
  }
  Menu* GetMenu() const;

  void Init(Menu& menu, TabType type, std::vector<int32_t> presets);
  virtual void Init() {}
  virtual void CheckInteractables() {}
  virtual void Sort() {}
  virtual void Refill(Gameplay::Building* building) = 0;
  virtual void OnLayoutChanged() {}
  void SetBuilding(Gameplay::Building* building) {
    Refill(building);
    Sort();
  }

  void RefillSeparators(int32_t separationsCount);
  void UpdateItemsSeparations();
  void SetRowsVisible(bool enabled);
  void ShowScroll();

  void OnEnable() override;
  void OnDisable() override;

  /// Orders `cached` (filled from the T components under `parent` when empty) by `comparison`
  /// and gives each its list position as sibling index.
  template <class T>
  static void Sort(engine::Transform* parent, const std::function<int(T*, T*)>& comparison,
                   std::vector<engine::Ref<T>>& cached) {
    if (cached.empty() && parent)
      for (T* t : parent->gameObject().template GetComponentsInChildren<T>(true))
        cached.emplace_back(t);
    if (comparison)
      std::sort(cached.begin(), cached.end(),
                [&](const engine::Ref<T>& a, const engine::Ref<T>& b) {
                  return comparison(a.Get(), b.Get()) < 0;
                });
    for (size_t i = 0; i < cached.size(); ++i)
      if (T* t = cached[i].Get()) t->transform().SetSiblingIndex(i);
  }

 protected:
  engine::Transform* ItemsTransform() const {
    return itemsPlace.Get() ? &itemsPlace->transform() : nullptr;
  }
  /// The missed-actions rule of the row bodies: the badge may fall but not rise while busy.
  void ReportInteractables(int32_t count);

  engine::Ref<Menu> menu_;
  int32_t interactablesCount_ = 0;

 private:
  engine::Routine HideScroll();

  engine::TypedEvent<int32_t> onMissed_;
  std::vector<engine::Ref<engine::GameObject>> separationLines_;
  double hideScrollTime_ = 0.0;
  engine::Coroutine hideScrollRoutine_;
};

class MenuBodyRow : public engine::Behaviour {
  ENGINE_TYPE(MenuBodyRow, engine::Behaviour)

 public:
  using RepeatFunction = std::function<bool(int32_t)>;
  static constexpr float repeatsPerSecondMin = 3.0f;
  static constexpr float repeatsAcceleration = 4.7f;

  /// Whether any row's hold-to-repeat starts (true) or stops (false); the vibration listens.
  inline static engine::PerEngineEvent<bool> OnRepeatChanged;

  bool Interactable = false;

  void Init(MenuBody& menuBody, Gameplay::Building* building);
  MenuBody* Body() const { return body_.Get(); }
  Gameplay::Building* CurrentBuilding() const;
  /// Starts (with a function) or stops hold-to-repeat. A row holds at most one busy cause, so
  /// a second start retains nothing more and a stop releases only what this row holds.
  void SetRepeat(RepeatFunction repeatFunction);
  bool HoldsBusy() const { return holdsBusy_; }

  void OnDestroy() override;

 private:
  engine::Routine Repeat(RepeatFunction function);

  engine::Ref<MenuBody> body_;
  engine::Ref<Gameplay::Building> building_;
  engine::Coroutine repeatRoutine_;
  bool holdsBusy_ = false;
};

}  // namespace UI::Menu
