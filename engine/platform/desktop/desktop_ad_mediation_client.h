// DesktopAdMediationClient: the desktop stand-in of the advert-mediation client. It loads
// adverts from the advert server of tools/local-services (GET /ads/request) and shows one as a
// full-screen window drawn by the engine's UI (template "Platform/AdvertWindow": the advert's
// title, a countdown and a close button). A rewarded advert rewards only when it was watched to
// its end. Like the service's client it reports every event from its own worker thread; an
// advert not shown before its expiry is reported expired. Its own consent question answers no.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/ref.h"
#include "engine/platform/ad_mediation_client.h"

namespace engine {

class GameObject;

class DesktopAdMediationClient final : public AdMediationClient {
 public:
  static constexpr const char* kWindowTemplate = "Platform/AdvertWindow";

  /// `server` is the advert server's base URL ("http://127.0.0.1:7356").
  explicit DesktopAdMediationClient(std::string server);
  ~DesktopAdMediationClient() override;

  void InitializeSdk(const AdMediationConfiguration& configuration) override;
  bool IsSdkInitialized() const override;
  bool ShouldShowConsentDialog() const override { return false; }
  void LoadConsentDialog() override {}
  void ShowConsentDialog() override {}
  void RequestInterstitialAd(const std::string& adUnitId) override {
    Request(adUnitId, "interstitial");
  }
  void ShowInterstitialAd(const std::string& adUnitId) override { Show(adUnitId); }
  void RequestRewardedVideo(const std::string& adUnitId) override { Request(adUnitId, "rewarded"); }
  void ShowRewardedVideo(const std::string& adUnitId) override { Show(adUnitId); }

  /// The advert window on screen, if any (for tests and screenshots).
  GameObject* Window() const;
  /// Presses the window's close button's action (what a click on it does).
  void CloseWindow();

 private:
  struct Advert {
    std::string id, unit, format, title;
    double durationSeconds = 5;
    std::chrono::steady_clock::time_point expiresAt;
    nlohmann::json impression;
  };
  struct Showing {
    Advert advert;
    double remaining = 0;
    Ref<GameObject> window;
    int hook = 0;
  };

  void Request(const std::string& unit, const std::string& format);
  void Show(const std::string& unit);
  void Tick();
  /// Runs `task` on the worker thread, in order.
  void OnWorker(std::function<void()> task);
  void Run();
  void CheckExpiry();
  /// Status and body of a GET on the advert server; status 0 when it cannot be reached.
  std::pair<long, std::string> Get(const std::string& url) const;

  const std::string server_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  bool initialized_ = false;
  std::map<std::string, Advert> loaded_;  ///< By unit; guarded by mutex_.
  std::optional<Showing> showing_;        ///< Main thread only.
  std::thread worker_;
};

}  // namespace engine
