// BonusNewBuildingModal: a newly owned building's start bonus, one window per call. From the
// third owned building on, closing it opens the rating window (unless the player already rated).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/balance/balance.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/image.h"
#include "ui/overlays/modals/bonus_modal.h"

namespace UI::Modals {

class BonusNewBuildingModal : public BonusModal<BonusNewBuildingModal> {
  ENGINE_TYPE(BonusNewBuildingModal, BonusModal<BonusNewBuildingModal>)

 public:
  engine::Ref<engine::ui::Image> buildingIcon;

  template <class V>
  void Fields(V& v) {
    BonusModal<BonusNewBuildingModal>::Fields(v);
    v("buildingIcon", buildingIcon);
  }

  static void Describe(engine::TypeBuilder<BonusNewBuildingModal>& t) {
    t.Method("Hide", &BonusNewBuildingModal::Hide);
    t.Method("Reinit", &BonusNewBuildingModal::Reinit);
  }

  static BonusNewBuildingModal* Show(std::string_view buildingName);
  /// The start bonus computed again (the balance's multipliers follow the new building a frame
  /// later).
  void Reinit();

  const std::string& BuildingName() const { return buildingName_; }

 protected:
  void OnWillHide() override;

 private:
  std::shared_ptr<Data::Balance::BuildingBalance> buildingBalance;
  std::string buildingName_;
};

}  // namespace UI::Modals
