// RemoteData<T>: a data-asset singleton whose values come from a tab-separated sheet downloaded
// at start, handed to the concrete table T as rows and cells. The table counts as ready once the
// download has ended, whatever its outcome, so the game never waits on the network: after a
// failure the values stored in the asset stand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/application/invariant_number.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/web/web_service.h"
#include "foundation/coroutine_behaviour.h"
#include "foundation/events/typed_event.h"
#include "foundation/remote/tab_separated_table.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Common {

template <class T>
class RemoteData : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<T> {
  using Base = Tolvenex::Helpers::Singletons::SingletonScriptableObject<T>;

 public:
  /// Whether the table downloads itself when enabled.
  enum class FetchBehaviour : int32_t {
    Manual = 0,                  ///< Ready at once, without data.
    AutoIfDevelopmentBuild = 1,  ///< As Manual: no build downloads on its own.
    Auto = 2,                    ///< Downloads when enabled.
  };

  /// Address of the tab-separated text.
  std::string dataURL;
  /// Request time-out in seconds (0 or less: none).
  int32_t timeout = 5;
  FetchBehaviour fetchBehaviour = FetchBehaviour::Manual;
  /// Raised once per readiness: true after a download or without one, false after a failure.
  Tolvenex::Helpers::Events::TypedEventBool OnDataReady;

  template <class V>
  void Fields(V& v) {
    Base::Fields(v);
    v("dataURL", dataURL);
    v("timeout", timeout);
    v("fetchBehaviour", fetchBehaviour);
    v("OnDataReady", OnDataReady);
  }

  /// True from the first MarkReady until the asset is disabled.
  bool IsReady() const { return isReady_; }
  void SetIsReady(bool value) { isReady_ = value; }

  /// Starts the download on the persistent routine host, so that it survives scene changes.
  void FetchData();
  /// Sets IsReady and raises OnDataReady(withFetching); nothing when already ready.
  void MarkReady(bool withFetching);

  /// "{short name of T}: {message}".
  void Log(std::string_view message) const { engine::Log::Info(Line(message)); }
  void LogWarning(std::string_view message) const { engine::Log::Warning(Line(message)); }

  /// Receives the downloaded table; bad cells are the table's to report.
  virtual void OnData(const TabSeparatedTable& table) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  RemoteData() = default;

 private:
  std::string Line(std::string_view message) const {
    std::string line = T::StaticType().shortName;
    line += ": ";
    line += message;
    return line;
  }
  engine::Routine Download();

  bool isReady_ = false;
};

template <class T>
void RemoteData<T>::FetchData() {
  CoroutineBehaviour* host = CoroutineBehaviour::Instance();
  if (!host) {
    LogWarning("No routine host to download on");
    MarkReady(false);
    return;
  }
  host->StartCoroutine(Download());
}

template <class T>
void RemoteData<T>::MarkReady(bool withFetching) {
  if (isReady_) return;
  isReady_ = true;
  OnDataReady.Invoke(withFetching);
}

template <class T>
void RemoteData<T>::OnEnable() {
  Base::OnEnable();
  if (fetchBehaviour == FetchBehaviour::Auto) {
    Log("Auto-fetching");
    FetchData();
  } else {
    Log("No auto-fetching");
    MarkReady(true);
  }
}

template <class T>
void RemoteData<T>::OnDisable() {
  Base::OnDisable();
  isReady_ = false;
}

template <class T>
engine::Routine RemoteData<T>::Download() {
  if (engine::TrimAsciiWhiteSpace(dataURL).empty()) {
    LogWarning("Data URL is empty");
    MarkReady(false);
    co_return;
  }
  // The asset may be freed while the request is out (an engine torn down mid-download).
  const engine::Ref<RemoteData> self(this);
  auto request = engine::WebRequest::Get(dataURL);
  Log("Requesting data...");
  request->SetTimeout(std::max<int32_t>(timeout, 0));
  co_await engine::SendWebRequest{request};
  if (!self) co_return;
  if (request->Result() != engine::WebResult::Success) {
    LogWarning("Request data error: " + request->Error());
    MarkReady(false);
    co_return;
  }
  Log("Response accepted");
  const TabSeparatedTable table = ParseTabSeparated(request->Text());
  request.reset();
  // A table that throws must still end up ready, or its dependants would wait for ever.
  try {
    OnData(table);
  } catch (const std::exception& e) {
    engine::Log::Error(Line(std::string("Data rejected: ") + e.what()));
    MarkReady(false);
    co_return;
  } catch (...) {
    engine::Log::Error(Line("Data rejected"));
    MarkReady(false);
    co_return;
  }
  Log("Data is ready");
  MarkReady(true);
}

}  // namespace Common
