// MissNote: a badge with the number of actions the player has missed, fed by any
// IMissNoteNotifier (a menu body). The badge shows only while the count is above zero.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/text.h"

namespace Common::UI {

class IMissNoteNotifier {
 public:
  virtual engine::TypedEvent<int32_t>& OnMissedActionsCountChanged() = 0;

 protected:
  ~IMissNoteNotifier() = default;
};

class MissNote : public engine::Behaviour {
  ENGINE_TYPE(MissNote, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Text> countLabel;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("countLabel", countLabel);
  }

  /// Follows the source's count from now on, starting from 0.
  void Init(IMissNoteNotifier& source);
  void SetCount(int32_t count);
};

}  // namespace Common::UI
