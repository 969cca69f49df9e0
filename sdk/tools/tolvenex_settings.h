// TolvenexSettings: the SDK's configuration that is neither a token nor an identifier override:
// the maker's web API host (region check and currency rates), the currency service's access key,
// the attribution service's default developer key, the privacy-policy links and the support
// address. Loaded from the resources ("TolvenexSettings"); the defaults stand when it is missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class TolvenexSettings : public engine::DataAsset {
  ENGINE_TYPE(TolvenexSettings, engine::DataAsset)
 public:
  static constexpr std::string_view kResourcePath = "TolvenexSettings";

  /// A publisher whose application identifiers start with `prefix` links its own policy.
  struct PartnerPolicy {
    std::string prefix;
    std::string url;

    template <class V>
    void Fields(V& v) {
      v("prefix", prefix);
      v("url", url);
    }
  };

  std::string apiHost = "http://127.0.0.1:7356";
  std::string currencyAccessKey;
  std::string defaultAppsFlyerDevKey;
  std::string policyUrl;
  std::vector<PartnerPolicy> partnerPolicies;
  std::string supportEmail;

  template <class V>
  void Fields(V& v) {
    v("apiHost", apiHost);
    v("currencyAccessKey", currencyAccessKey);
    v("defaultAppsFlyerDevKey", defaultAppsFlyerDevKey);
    v("policyUrl", policyUrl);
    v("partnerPolicies", partnerPolicies);
    v("supportEmail", supportEmail);
  }

  /// The loaded settings, or the defaults when the resources hold none.
  static const TolvenexSettings& Instance();
};

}  // namespace Tolvenex
