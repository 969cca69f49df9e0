#include "sdk/ads/tolvenex_rewarded_wrapper.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "sdk/ads/networks_factory.h"

namespace Tolvenex {

namespace {

double UnscaledTime() {
  engine::Engine* running = engine::Engine::Current();
  return running ? running->time().unscaledTime : 0.0;
}

}  // namespace

TolvenexRewardedWrapper::TolvenexRewardedWrapper(const std::vector<AdNetwork>& networks) {
  for (AdNetwork network : networks) {
    if (networkWrappers.contains(network)) continue;
    NetworkSingleton& adapter = NetworksFactory::GetWrapperFor(network);
    adapter.GetRewarded().OnInitRewarded([this] { OnCompleted(); }, [this] { OnClose(); });
    networkWrappers[network] = &adapter;
    networksQueue.push_back(network);
  }
}

bool TolvenexRewardedWrapper::IsLoaded() const {
  for (const auto& [network, adapter] : networkWrappers)
    if (adapter->GetRewarded().IsRewardedReady()) return true;
  return false;
}

void TolvenexRewardedWrapper::Load() {
  for (auto& [network, adapter] : networkWrappers)
    adapter->GetRewarded().OnBeginLoadRewarded();
}

void TolvenexRewardedWrapper::SetIsShowing(bool showing) {
  isShowing = showing;
  if (showing) lastTimeVideoStarted = UnscaledTime();
}

void TolvenexRewardedWrapper::Show(std::function<void()> complete, std::function<void()> close) {
  if (isShowing) {
    engine::Log::Info("Already showing!");
    return;
  }
  onComplete = std::move(complete);
  onClose = std::move(close);
  completionQueued_ = false;
  for (AdNetwork network : networksQueue) {
    auto found = networkWrappers.find(network);
    if (found == networkWrappers.end() || !found->second->GetRewarded().IsRewardedReady()) continue;
    found->second->GetRewarded().ShowRewarded();
    SetIsShowing(true);
    return;
  }
}

void TolvenexRewardedWrapper::OnCompleted() {
  // A network may report the reward again for the same show: it pays once.
  if (!onComplete || completionQueued_) {
    std::lock_guard lock(callbacksLock);
    isShowing = false;
    return;
  }
  completionQueued_ = true;
  TryEnqueueCallback(onComplete);
}

void TolvenexRewardedWrapper::OnClose() {
  if (onClose) {
    TryEnqueueCallback(onClose);
  } else {
    std::lock_guard lock(callbacksLock);
    isShowing = false;
  }
}

void TolvenexRewardedWrapper::TryEnqueueCallback(const std::function<void()>& action) {
  std::lock_guard lock(callbacksLock);
  if (onComplete) callbacks.push_back(action);
  isShowing = false;
}

void TolvenexRewardedWrapper::OnUpdate() {
  if (isShowing && UnscaledTime() > lastTimeVideoStarted + 10.0) isShowing = false;
  std::lock_guard lock(callbacksLock);
  while (!callbacks.empty()) {
    std::function<void()> action = std::move(callbacks.front());
    callbacks.pop_front();
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& error) {
      engine::Log::Exception(std::string("A rewarded advert's callback failed: ") + error.what());
    } catch (...) {
      engine::Log::Exception("A rewarded advert's callback failed");
    }
  }
}

}  // namespace Tolvenex
