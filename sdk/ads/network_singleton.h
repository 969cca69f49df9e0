// The advert networks' adapters as the wrappers see them: the interstitial and the rewarded
// side of one network, and NetworkSingleton, their common base, which hands out the dummy for a
// side the network does not have.
#pragma once

#include <functional>

namespace Tolvenex {

class INetworkInterstitial {
 public:
  virtual ~INetworkInterstitial() = default;
  virtual void OnInitInterstitial() = 0;
  virtual void OnBeginLoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
};

class INetworkRewarded {
 public:
  virtual ~INetworkRewarded() = default;
  virtual void OnInitRewarded(std::function<void()> onComplete, std::function<void()> onClose) = 0;
  virtual void OnBeginLoadRewarded() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void ShowRewarded() = 0;
};

class NetworkSingleton {
 public:
  virtual ~NetworkSingleton() = default;
  /// This network's interstitial side, or the dummy's.
  INetworkInterstitial& GetInterstitial();
  INetworkRewarded& GetRewarded();

 protected:
  virtual INetworkInterstitial* AsInterstitial() { return nullptr; }
  virtual INetworkRewarded* AsRewarded() { return nullptr; }
};

class NetworkSingletonWithImpressionLevel : public NetworkSingleton {};

/// Never ready, shows nothing.
class DummyNetwork final : public NetworkSingleton,
                           public INetworkInterstitial,
                           public INetworkRewarded {
 public:
  void OnInitInterstitial() override {}
  void OnBeginLoadInterstitial() override {}
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitial() override {}
  void OnInitRewarded(std::function<void()>, std::function<void()>) override {}
  void OnBeginLoadRewarded() override {}
  bool IsRewardedReady() override { return false; }
  void ShowRewarded() override {}

 protected:
  INetworkInterstitial* AsInterstitial() override { return this; }
  INetworkRewarded* AsRewarded() override { return this; }
};

}  // namespace Tolvenex
