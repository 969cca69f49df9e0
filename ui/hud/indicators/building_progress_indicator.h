// BuildingProgressIndicator: the focused building's completion on a segmented bar (one segment
// per decoration threshold of the balance) with a badge counting the decorations the building
// has earned and not bought. Opening the decoration window hides the badge until the count
// changes or another building is focused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "foundation/events/typed_event.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/localisation/localize_text.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "ui/hud/widgets/miss_note.h"
#include "ui/hud/widgets/separated_progress_bar.h"

namespace UI::Indicators {

class BuildingProgressIndicator : public engine::Behaviour,
                                  public Common::IDependOnInit<Gameplay::GameplayController>,
                                  public Common::UI::IMissNoteNotifier {
  ENGINE_TYPE(BuildingProgressIndicator, engine::Behaviour)

 public:
  /// Raised when the decoration window opens (the window connects it when it is shown).
  inline static engine::Event OnDecorModalShown;
  /// Opens the decoration window for a building.
  inline static std::function<void(Gameplay::Building& building)> ShowDecorModal;

  engine::Ref<SeparatedProgressBar> progressBar;
  engine::Ref<Tolvenex::LocalizeText> buildingName;
  /// The badge with the number of missed actions (optional).
  engine::Ref<Common::UI::MissNote> missNote;
  engine::Ref<engine::ui::Button> upgradeButton;
  /// Its bool "ShowUpgrade" shows the badge; without one the badge's object is switched.
  engine::Ref<engine::Animator> animator;
  Tolvenex::Helpers::Events::TypedEventInt onMissedActionsCountChanged;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("progressBar", progressBar);
    v("buildingName", buildingName);
    v("missNote", missNote);
    v("upgradeButton", upgradeButton);
    v("animator", animator);
    v("OnMissedActionsCountChanged", onMissedActionsCountChanged);
  }

  engine::TypedEvent<int32_t>& OnMissedActionsCountChanged() override {
    return onMissedActionsCountChanged;
  }
  int32_t MissedActionsCount() const { return missedActionsCount; }
  void SetMissedActionsCount(int32_t value);
  bool DismissActions() const { return dismissActions; }
  void SetDismissActions(bool value);
  Gameplay::Building* ShownBuilding() const { return building.Get(); }

  void Start() override;

 private:
  void OnReady();
  void Focus(Gameplay::Building* focused);
  void UpdateView();
  void UpdateUpgradeView();

  engine::Ref<Gameplay::Building> building;
  int32_t missedActionsCount = 0;
  bool dismissActions = false;
};

}  // namespace UI::Indicators
