/*
 * Both texts are the inherited duration; the hint keeps the casing ToTime gives, while the body is
 * capitalised.
 */
#include "data/content/boosts/remove_ads.h"

#include "foundation/extensions.h"

namespace Data::Boosts {

std::string RemoveAds::ButtonHint() const {
  return Common::Extensions::ToTime(duration, false);
}

std::string RemoveAds::ModalBody() const {
  return Common::Extensions::FirstCapitalized(Common::Extensions::ToTime(duration, false));
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::RemoveAds, "Data.Boosts.RemoveAds")
