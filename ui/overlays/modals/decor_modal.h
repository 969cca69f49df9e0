// DecorModal: a building's decorations with their income bonus and lock threshold. The first
// common ones come free (all but one of them on the first building, one elsewhere), further
// common ones for a rewarded advert, and the special one for hard currency once the building
// has reached its last progress threshold. A decoration is recorded the moment it is paid for
// or earned; a star then flies from its item to the header and the window closes, the flight
// only showing what is already owned, so a quit during it loses nothing. Closed without an
// owning, the window asks for an interstitial advert.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/content/buildings.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/type_registration.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/localisation/localize_text.h"
#include "foundation/pledge.h"
#include "gameplay/decorations/decorations.h"
#include "gameplay/world/building.h"
#include "ui/overlays/modals/animated_modal.h"
#include "ui/overlays/modals/decor_item.h"

namespace UI::Modals {

class DecorModal : public AnimatedModal<DecorModal> {
  ENGINE_TYPE(DecorModal, AnimatedModal<DecorModal>)

 public:
  static constexpr std::string_view analyticsPlace = "DecorModal";
  /// Seconds of real time from an owning to the window's hide.
  static constexpr float hideDelay = 0.5f;
  /// Seconds from the star's arrival to the header's shake.
  static constexpr float shakeDelay = 1.0f;

  engine::Ref<engine::ui::Image> icon;
  engine::Ref<Tolvenex::LocalizeText> title;
  engine::Ref<engine::ui::RectTransform> decorPlace;
  engine::Ref<engine::ui::Text> decorCount;
  engine::Ref<engine::ui::Text> income;
  /// The item view, cloned for decorations past the ones laid out under `decorPlace`.
  engine::Ref<engine::Template> itemTemplate;

  template <class V>
  void Fields(V& v) {
    Modal<DecorModal>::Fields(v);
    v("icon", icon);
    v("title", title);
    v("decorPlace", decorPlace);
    v("decorCount", decorCount);
    v("income", income);
    v("itemTemplate", itemTemplate);
  }
  static void Describe(engine::TypeBuilder<DecorModal>& t) { t.Method("Hide", &DecorModal::Hide); }

  /// A window for the building's definition, found by the building's object name; null when
  /// the building is unknown or the template is missing.
  static DecorModal* Show(Gameplay::Building& building);
  static DecorModal* Show(const Data::Buildings::BuildingInfo& buildingInfo);

  const std::string& BuildingName() const { return buildingName; }
  bool IsAnyDecorAdded() const { return isAnyDecorAdded; }
  /// The item views in decoration order (the special one is placed first on screen only).
  std::vector<DecorItem*> Items() const;

  void Awake() override;
  void UpdateUI();
  void OnDecorCountChanged(const std::string& name, int32_t count);
  void Own(Common::Pledge cause, int32_t decorIndex);
  void FinalizeOwn(int32_t decorIndex);

 protected:
  void OnWillHide() override;

 private:
  /// The building's decorations, read from an inactive copy of its template kept under the
  /// window, so a building whose scene is not loaded is listed too.
  Gameplay::Decorations::Decorations* Catalogue();
  DecorItem* Item(int32_t index);
  static engine::Routine FinalizeOwnRoutine(std::string buildingName, int32_t decorIndex,
                                            engine::Ref<DecorModal> window,
                                            engine::Ref<engine::ui::RectTransform> swarmSource);

  std::optional<std::vector<engine::Ref<DecorItem>>> decorItems;
  std::string buildingName;
  bool isAnyDecorAdded = false;
  engine::Ref<Gameplay::Decorations::Decorations> catalogue_;
  bool catalogueMade_ = false;
};

}  // namespace UI::Modals
