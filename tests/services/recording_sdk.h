// RecordingSdk: an SDK facade whose adverts are loaded or not as the test says, that shows them
// by keeping their callbacks for the test to run, and that records every analytics call as a
// line ("event app_start session=1", "property sessions_count=1", "properties a=1 b=2").
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "sdk/i_tolvenex.h"
#include "services/sdk_facade.h"

namespace services_test {

class RecordingSdk final : public Tolvenex::ITolvenex {
 public:
  RecordingSdk() { Services::SetSdkForTesting(this); }
  ~RecordingSdk() override { Services::SetSdkForTesting(nullptr); }

  bool interstitialLoaded = true;
  bool rewardedLoaded = true;
  int32_t interstitialsShown = 0;
  std::function<void()> onWatchCompleted, onClose;
  std::vector<std::string> lines;

  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  size_t CountPrefix(const std::string& prefix) const {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  bool IsRewardedVideoLoaded() const override { return rewardedLoaded; }
  void SetUserNew(bool isNewUser) override {
    lines.push_back(std::string("new ") + (isNewUser ? "1" : "0"));
  }
  void ShowInterstitial() override { ++interstitialsShown; }
  void ShowRewardedVideoAd(std::function<void()> completed, std::function<void()> close) override {
    onWatchCompleted = std::move(completed);
    onClose = std::move(close);
  }
  void ExecuteWithDelay(float, std::function<void()>) override {}
  void SetUserProperties(const Tolvenex::PropertyPairs& args) override {
    std::string line = "properties";
    for (const auto& [name, value] : args)
      line += " " + name + "=" + engine::AnalyticsValueText(value);
    lines.push_back(line);
  }
  void SetUserProperty(const std::string& title, const Tolvenex::PropertyValue& value) override {
    lines.push_back("property " + title + "=" + engine::AnalyticsValueText(value));
  }
  void SendEvent(const std::string& name, const Tolvenex::Properties& dict,
                 const std::vector<Tolvenex::AnalyticsNetwork>&) override {
    std::string line = "event " + name;
    for (const auto& [key, value] : dict)
      line += " " + key + "=" + engine::AnalyticsValueText(value);
    lines.push_back(line);
  }
  void SendEvent(const std::string& name, Tolvenex::AnalyticsNetwork network) override {
    lines.push_back("event " + name + " to " + std::to_string(static_cast<int32_t>(network)));
  }
  void SendEvent(const std::string& name, const std::vector<Tolvenex::AnalyticsNetwork>&) override {
    lines.push_back("event " + name);
  }
  void SendEventPurchaseReceived(const Tolvenex::PurchasedProduct& p) override {
    lines.push_back("purchase " + p.id);
  }
  void ImpressionLevelTrackPurchase(const Tolvenex::PurchasedProduct& p) override {
    lines.push_back("track purchase " + p.id);
  }
  void CallOnImpressionDataUpdate(const std::string&, const std::string&, double,
                                  const std::string&, const std::string&,
                                  const std::string&) override {}
  std::optional<std::string> GetReferrer() override { return std::string("organic"); }
};

}  // namespace services_test
