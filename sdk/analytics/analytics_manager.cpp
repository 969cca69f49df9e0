#include "sdk/analytics/analytics_manager.h"

#include <algorithm>

#include "engine/application/culture.h"
#include "engine/log/log.h"
#include "foundation/localisation/number_format.h"
#include "sdk/analytics/amplitude_analytics.h"
#include "sdk/analytics/analytics_factory.h"
#include "sdk/tools/settings_sdk.h"

namespace Tolvenex {

void AnalyticsManager::Add(AbstractAnalytics& adapter) {
  if (!Has(adapter)) analyticsNetworksWrappers_.push_back(&adapter);
}

bool AnalyticsManager::Has(const AbstractAnalytics& adapter) const {
  return std::find(analyticsNetworksWrappers_.begin(), analyticsNetworksWrappers_.end(),
                   &adapter) != analyticsNetworksWrappers_.end();
}

void AnalyticsManager::SetValues(bool allowPersonalized) {
  for (AnalyticsNetwork network : SettingsSDK::GetAnalyticsNetworksQueue()) {
    if (network == AnalyticsNetwork::AppsFlyer) {
      SettingsSDK::AddToDelayedAnalyticsNetworkQueue(network);
      continue;
    }
    AbstractAnalytics& adapter = AnalyticsFactory::GetWrapperFor(network);
    if (!adapter.isInited()) adapter.Init(allowPersonalized, false);
    Add(adapter);
  }
}

void AnalyticsManager::SetDelayedValues(bool isNewUser, bool allowPersonalized) {
  for (AnalyticsNetwork network : SettingsSDK::GetAnalyticsDelayedNetworksQueue()) {
    AbstractAnalytics& adapter = AnalyticsFactory::GetWrapperFor(network);
    if (Has(adapter)) continue;
    Add(adapter);
    if (!adapter.isInited()) adapter.Init(allowPersonalized, isNewUser);
  }
}

void AnalyticsManager::SetOptOut(bool allowCollectData) {
  for (AnalyticsNetwork network : SettingsSDK::GetAnalyticsNetworksQueue())
    AnalyticsFactory::GetWrapperFor(network).SetCollectDataAvailable(allowCollectData);
}

void AnalyticsManager::SetUserProperties(const Properties& dict) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    adapter->SetUserProperties(dict);
}

void AnalyticsManager::SetUserProperty(const std::string& title, const PropertyValue& value) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    adapter->SetUserProperty(title, value);
}

void AnalyticsManager::IncreaseSessionId() {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    adapter->IncreaseSessionId();
}

void AnalyticsManager::SetCustomerUserID(const std::string& id, AnalyticsNetwork targetNetwork) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (adapter->GetType() == targetNetwork &&
        AnalyticsFactory::GetWrapperForImpressionLevel(adapter->GetType()))
      adapter->SetCustomerUserID(id);
}

void AnalyticsManager::SendEvent(const std::string& name, const Properties& dict,
                                 AnalyticsNetwork network) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (adapter->GetType() == network) adapter->SendEvent(name, dict);
}

void AnalyticsManager::SendEvent(const std::string& name, const Properties& dict,
                                 const std::vector<AnalyticsNetwork>& networks) {
  for (AnalyticsNetwork network : networks)
    SendEvent(name, dict, network);
}

void AnalyticsManager::SendEvent(const std::string& p1, AnalyticsNetwork network) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (adapter->GetType() == network) {
      engine::Log::Info("Send " + p1 + " to " + std::string(AnalyticsNetworkName(network)));
      adapter->SendEvent(p1);
    }
}

void AnalyticsManager::SendEvent(const std::string& p1,
                                 const std::vector<AnalyticsNetwork>& networks) {
  for (AnalyticsNetwork network : networks)
    SendEvent(p1, network);
}

void AnalyticsManager::SendEvent(const std::string& p1, const std::vector<std::string>& params,
                                 AnalyticsNetwork network) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (adapter->GetType() == network) adapter->SendTexts(p1, params);
}

void AnalyticsManager::SendEvent(const std::string& p1, const std::vector<std::string>& params,
                                 const std::vector<AnalyticsNetwork>& networks) {
  for (AnalyticsNetwork network : networks)
    SendEvent(p1, params, network);
}

void AnalyticsManager::PurchaseReceived(const PurchasedProduct& product) {
  const std::string price =
      Common::NumberFormat::Format(product.localizedPrice, "G", engine::Culture::Current())
          .value_or(std::string());
  const std::string details = "{price: " + price + ", currency: " + product.isoCurrencyCode + "}";
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_) {
    if (adapter->GetType() == AnalyticsNetwork::Tolvenex)
      adapter->SendEvent("inapp_purchased", product.receipt, details);
    else if (adapter->GetType() == AnalyticsNetwork::Amplitude)
      adapter->SendEvent("Inapp_Bought", Properties{{"type", product.id}});
  }
}

void AnalyticsManager::ImpressionLevelTrackPurchase(const PurchasedProduct& product) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (auto* revenue = adapter->AsImpressionLevel()) revenue->TrackPurchase(product);
}

void AnalyticsManager::ImpressionLevelTrackPurchase(const std::string& productId,
                                                    const std::string& currencyCode,
                                                    double unitPrice, const std::string& receipt,
                                                    const std::string& signature) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (auto* revenue = adapter->AsImpressionLevel())
      revenue->TrackPurchase(productId, currencyCode, unitPrice, receipt, signature);
}

void AnalyticsManager::ImpressionLevelTrackRevenue(const std::string& item, double revenue,
                                                   const std::string& currency,
                                                   const std::string& title,
                                                   const std::string& category) {
  for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
    if (auto* recorder = adapter->AsImpressionLevel())
      recorder->TrackRevenue(item, revenue, currency, title, category);
}

void AnalyticsManager::OnApplicationPause(bool paused) {
  if (paused)
    for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
      adapter->OnPause();
}

void AnalyticsManager::OnApplicationFocus(bool focused) {
  if (!focused)
    for (AbstractAnalytics* adapter : analyticsNetworksWrappers_)
      adapter->OnPause();
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::AnalyticsManager, "Tolvenex.AnalyticsManager")
