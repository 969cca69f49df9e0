#include "sdk/analytics/day_one_window.h"

#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "sdk/analytics/sdk_time.h"

namespace Tolvenex {

bool TakeDayOneEvent(const std::string& firstOpenKey, const std::string& sentFlagKey) {
  engine::Prefs& prefs = engine::Storage::Prefs();
  if (!prefs.HasKey(firstOpenKey)) prefs.SetString(firstOpenKey, SdkTime::NowText());
  if (prefs.GetInt(sentFlagKey) == 1) return false;
  const auto firstOpen = SdkTime::Parse(prefs.GetString(firstOpenKey));
  if (!firstOpen || *firstOpen <= 0) return false;
  const int64_t sinceDayOne = SdkTime::Now() - *firstOpen - 86400;
  if (sinceDayOne < 0 || sinceDayOne > 86399) return false;
  prefs.SetInt(sentFlagKey, 1);
  return true;
}

}  // namespace Tolvenex
