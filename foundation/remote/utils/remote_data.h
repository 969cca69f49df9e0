// Tolvenex::Helpers::Utils::RemoteData: the utility library's older remote table, a plain data
// asset (no singleton) that downloads only when Init is called. Comma- and tab-separated
// replies are cut into a table; any other content type reaches OnData as text. The game's own
// tables use Common::RemoteData<T> instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/data_asset.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "foundation/events/typed_event.h"
#include "foundation/remote/tab_separated_table.h"

namespace Tolvenex::Helpers::Utils {

class RemoteData : public engine::DataAsset {
  ENGINE_TYPE(RemoteData, engine::DataAsset)
 public:
  enum class FetchBehaviour : int32_t { Manual = 0, AutoIfDevelopmentBuild = 1, Auto = 2 };

  std::string dataUrl;
  /// Request time-out in seconds (0 or less: none).
  int32_t timeout = 5;
  FetchBehaviour fetchBehaviour = FetchBehaviour::Manual;
  Events::TypedEventBool OnDataReady;

  template <class V>
  void Fields(V& v) {
    engine::DataAsset::Fields(v);
    v("dataUrl", dataUrl);
    v("timeout", timeout);
    v("fetchBehaviour", fetchBehaviour);
    v("OnDataReady", OnDataReady);
  }

  bool IsReady() const { return isReady_; }
  void SetIsReady(bool value) { isReady_ = value; }

  virtual std::string DataURL() const { return dataUrl; }
  /// A reply that is not a table; the base only logs that nobody reads it.
  virtual void OnData(const std::string& data);
  /// A comma- or tab-separated reply, cut into rows and cells.
  virtual void OnData(const Common::TabSeparatedTable& table);
  /// Unless already ready: Auto starts the download, anything else marks ready with true.
  virtual void Init();

  /// Sets IsReady and raises OnDataReady(withFetching); nothing when already ready.
  void MarkReady(bool withFetching);

  /// An integer in any number style of the invariant culture ("1,000", "(5)", "7-", "1e3");
  /// -1 when it is none or does not fit 32 bits.
  static int32_t TryGetInt(std::string_view data);
  /// Commas read as decimal points, then a double in any number style of the invariant culture;
  /// -1 when it is none.
  static double TryGetDouble(std::string_view data);
  /// A spreadsheet-style cell label with the indices behind it: row 2, column 1 gives
  /// "B3~(2,1)"; a negative column gives "*" for both ("*3~(2,*)"). Columns past Z go on as
  /// AA, AB, ...
  static std::string GetTableAddress(int32_t row, int32_t col);

 protected:
  void Log(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  void LogError(std::string_view message) const;

 private:
  engine::Routine Download();

  bool isReady_ = false;
};

}  // namespace Tolvenex::Helpers::Utils
