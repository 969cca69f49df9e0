// TolvenexRewardedWrapper: the rewarded side of the advert queue. One advert shows at a time;
// its completion and close actions are queued under a lock and run on the main thread from
// OnUpdate. A show pays its completion at most once, however often a network reports a reward;
// after 10 seconds of real time without word from the network a new show is accepted.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "sdk/ad_network.h"
#include "sdk/ads/network_singleton.h"

namespace Tolvenex {

class TolvenexRewardedWrapper {
 public:
  explicit TolvenexRewardedWrapper(const std::vector<AdNetwork>& networks);

  bool IsLoaded() const;
  void Load();
  void Show(std::function<void()> onComplete, std::function<void()> onClose);
  void OnUpdate();
  bool IsShowing() const { return isShowing; }

 private:
  void SetIsShowing(bool showing);
  void OnCompleted();
  void OnClose();
  void TryEnqueueCallback(const std::function<void()>& action);

  std::map<AdNetwork, NetworkSingleton*> networkWrappers;
  std::vector<AdNetwork> networksQueue;
  std::function<void()> onComplete, onClose;
  bool completionQueued_ = false;  ///< This show's completion is already queued.
  std::recursive_mutex callbacksLock;
  std::deque<std::function<void()>> callbacks;
  bool isShowing = false;
  double lastTimeVideoStarted = 0;
};

}  // namespace Tolvenex
