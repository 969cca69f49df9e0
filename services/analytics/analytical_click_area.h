// AnalyticalClickArea: reports clicks on a UI area, as an event "click" with its entity name
// and extra parameters, or as a counted user property "clicks_" + entity name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/ui/event_handlers.h"

namespace Utils {

class AnalyticalClickArea : public engine::Behaviour, public engine::ui::IPointerClickHandler {
  ENGINE_TYPE(AnalyticalClickArea, engine::Behaviour)
 public:
  enum class LogType : int32_t { OptOut = 0, UserProperty = 1, Event = 2 };
  struct Parameter {
    std::string key;
    std::string value;
    template <class V>
    void Fields(V& v) {
      v("key", key);
      v("value", value);
    }
  };

  LogType logType = LogType::OptOut;
  /// Lower case; the object's name when empty.
  std::string entityName;
  std::vector<Parameter> eventParams;

  template <class V>
  void Fields(V& v) {
    v("logType", logType);
    v("entityName", entityName);
    v("eventParams", eventParams);
  }

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  std::string EntityName() const;
};

}  // namespace Utils
