// Recording stand-ins of the platform clients the SDK talks to, for its tests: the Android
// bridge answers from a table and records its calls; the mediation client reports from a thread
// of its own, as the real one does.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ad_mediation_client.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/product_analytics_client.h"

namespace sdk_test {

struct JavaCall {
  std::string method;
  std::vector<engine::JavaValue> args;
};

class RecordingBridge : public engine::AndroidBridge {
 public:
  std::map<std::string, engine::JavaCallResult> answers;
  std::vector<JavaCall> calls;

  engine::JavaObject CurrentActivity() override { return {"Activity", 1}; }
  engine::JavaCallResult CallStatic(std::string_view, std::string_view method,
                                    const std::vector<engine::JavaValue>& args) override {
    calls.push_back({std::string(method), args});
    auto found = answers.find(std::string(method));
    return found == answers.end() ? engine::JavaCallResult{} : found->second;
  }
  /// The texts of every "logEvent", joined by "|".
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> out;
    for (const JavaCall& call : calls) {
      if (call.method != "logEvent") continue;
      std::string line;
      for (const auto& arg : call.args)
        if (auto* text = std::get_if<std::string>(&arg)) line += (line.empty() ? "" : "|") + *text;
      out.push_back(line);
    }
    return out;
  }
};

/// Reports every event from a thread of its own, a moment after the request.
class ThreadedMediationClient : public engine::AdMediationClient {
 public:
  ~ThreadedMediationClient() override { Join(); }

  std::atomic<int> initializeCount{0};
  std::atomic<bool> fill{true};
  std::atomic<int> rewardsPerShow{1};
  std::atomic<bool> closeBeforeReward{false};
  std::atomic<double> revenue{0.01};
  std::atomic<bool> initialized{false};

  void InitializeSdk(const engine::AdMediationConfiguration& configuration) override {
    ++initializeCount;
    Async([this, unit = configuration.adUnitId](engine::AdMediationListener& l) {
      initialized = true;
      l.OnSdkInitialized(unit);
    });
  }
  bool IsSdkInitialized() const override { return initialized; }
  bool ShouldShowConsentDialog() const override { return false; }
  void LoadConsentDialog() override {}
  void ShowConsentDialog() override {}
  void RequestInterstitialAd(const std::string& unit) override {
    Async([this, unit](engine::AdMediationListener& l) {
      if (fill)
        l.OnInterstitialLoaded(unit);
      else
        l.OnInterstitialFailed(unit, "no fill");
    });
  }
  void ShowInterstitialAd(const std::string& unit) override {
    Async([unit](engine::AdMediationListener& l) { l.OnInterstitialDismissed(unit); });
  }
  void RequestRewardedVideo(const std::string& unit) override {
    Async([this, unit](engine::AdMediationListener& l) {
      if (fill)
        l.OnRewardedLoaded(unit);
      else
        l.OnRewardedFailed(unit, "no fill");
    });
  }
  void ShowRewardedVideo(const std::string& unit) override {
    Async([this, unit](engine::AdMediationListener& l) {
      engine::AdImpressionData impression;
      impression.adUnitId = unit;
      impression.adUnitFormat = "Rewarded Video";
      impression.networkName = "LocalAds";
      impression.currency = "USD";
      impression.publisherRevenue = revenue.load();
      l.OnImpressionTracked(unit, impression);
      if (closeBeforeReward) l.OnRewardedClosed(unit);
      for (int i = 0; i < rewardsPerShow; ++i)
        l.OnRewardedReceivedReward(unit, "coins", 1);
      if (!closeBeforeReward) l.OnRewardedClosed(unit);
    });
  }

  /// Waits for the reports sent so far.
  void Join() {
    std::vector<std::thread> running;
    {
      std::lock_guard lock(threadsMutex_);
      running.swap(threads_);
    }
    for (auto& t : running)
      t.join();
  }

 private:
  void Async(std::function<void(engine::AdMediationListener&)> deliver) {
    std::lock_guard lock(threadsMutex_);
    threads_.emplace_back([this, deliver] { Notify(deliver); });
  }
  std::mutex threadsMutex_;
  std::vector<std::thread> threads_;
};

class RecordingProductAnalytics : public engine::ProductAnalyticsClient {
 public:
  struct Event {
    std::string name;
    engine::AnalyticsProperties properties;
  };
  std::vector<Event> events;
  engine::AnalyticsProperties userProperties;
  std::vector<engine::ProductAnalyticsRevenue> revenues;
  bool initialized = false;
  bool optOut = false;

  void SetTrackSessionEvents(bool) override {}
  bool Init(std::string_view) override { return initialized = true; }
  bool IsInitialized() const override { return initialized; }
  void SetOptOut(bool value) override { optOut = value; }
  void SetLogging(bool) override {}
  void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}}); }
  void LogEvent(std::string_view name, const engine::AnalyticsProperties& p) override {
    events.push_back({std::string(name), p});
  }
  void SetUserProperty(std::string_view name, const engine::AnalyticsValue& value) override {
    userProperties.Set(name, value);
  }
  void SetUserProperties(const engine::AnalyticsProperties& p) override {
    for (const auto& [k, v] : p)
      userProperties.Set(k, v);
  }
  void AddToUserProperty(std::string_view, int32_t) override {}
  void LogRevenue(const engine::ProductAnalyticsRevenue& r) override { revenues.push_back(r); }
  std::string DeviceId() const override { return "device-1"; }
};

}  // namespace sdk_test

#include "engine/platform/attribution_client.h"
#include "engine/platform/social_client.h"

namespace sdk_test {

class RecordingAttribution : public engine::AttributionClient {
 public:
  std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
  bool initialized = false;
  void SetIsDebug(bool) override {}
  void SetPreinstallAttribution(std::string_view, std::string_view, std::string_view) override {}
  bool Init(std::string_view, std::string_view) override { return initialized = true; }
  bool IsInitialized() const override { return initialized; }
  bool SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    if (!initialized) return false;
    events.emplace_back(std::string(name), values);
    return true;
  }
  void SetDisableDeviceTracking(bool) override {}
  bool SetCustomerUserId(std::string_view) override { return initialized; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      out.push_back(e.first);
    return out;
  }
};

class RecordingSocial : public engine::SocialClient {
 public:
  std::vector<std::string> events;
  std::vector<double> purchases;
  bool initialized = false;
  bool IsInitialized() const override { return initialized; }
  void Init(std::string_view, std::string_view, std::function<void()> done) override {
    initialized = true;
    if (done) done();
  }
  void ActivateApp() override {}
  bool LogAppEvent(std::string_view name, float, const engine::AnalyticsProperties&) override {
    events.emplace_back(name);
    return initialized;
  }
  bool LogPurchase(double amount, std::string_view, const engine::AnalyticsProperties&) override {
    purchases.push_back(amount);
    return initialized;
  }
};

}  // namespace sdk_test
