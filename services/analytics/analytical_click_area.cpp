#include "services/analytics/analytical_click_area.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "services/sdk_facade.h"

ENGINE_REGISTER_TYPE(Utils::AnalyticalClickArea, "Utils.AnalyticalClickArea")

namespace Utils {

std::string AnalyticalClickArea::EntityName() const {
  std::string name = entityName.empty() ? gameObject().name() : entityName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void AnalyticalClickArea::OnPointerClick(engine::ui::PointerEventData&) {
  const std::string entity = EntityName();
  if (logType == LogType::Event) {
    Tolvenex::Properties parameters;
    for (const Parameter& p : eventParams)
      parameters.Set(p.key, p.value);
    parameters.Set("entity", entity);
    Services::Sdk().SendEvent("click", parameters, {});
  } else if (logType == LogType::UserProperty) {
    const std::string key = "clicks_" + entity;
    const int32_t count = engine::Storage::Prefs().GetInt(key, 0) + 1;
    engine::Storage::Prefs().SetInt(key, count);
    Services::Sdk().SetUserProperty(key, count);
  }
}

}  // namespace Utils
