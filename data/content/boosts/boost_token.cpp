/*
 * Presents a token through the boost it refers to. Type, icon and modal title go through Usable
 * and fall back when it gives null, while the button title and modal body use the token's own
 * asset name and count, so they need no reference.
 */
#include "data/content/boosts/boost_token.h"

#include "engine/log/log.h"

namespace Data::Boosts {

const Boost* BoostToken::Usable() const {
  const Boost* reference = referenceBoost.Get();
  // Icon calls the reference's own Icon, so a token referring to itself would recurse without end
  // if it passed here.
  return reference && !reference->IsA<BoostToken>() ? reference : nullptr;
}

BoostType BoostToken::TokenType() const {
  const Boost* reference = Usable();
  return reference ? reference->Type() : BoostType::BoostToken;
}

void BoostToken::Awake() {
  // The raw reference is tested first, so the log tells a missing boost from a token.
  if (!referenceBoost)
    engine::Log::Error("BoostToken '" + name() + "' refers to no boost");
  else if (!Usable())
    engine::Log::Error("BoostToken '" + name() + "' refers to another token");
}

engine::Sprite* BoostToken::Icon() const {
  const Boost* reference = Usable();
  return reference ? reference->Icon() : nullptr;
}

std::string BoostToken::ButtonTitle() const {
  return FormatLabel(GetLabel(LabelIntent::Major, false), tokensCount);
}

std::string BoostToken::ModalTitle() const {
  const Boost* reference = Usable();
  return reference ? reference->GetLabel(LabelIntent::Name, true) : std::string();
}

std::string BoostToken::ModalBody() const {
  return ButtonTitle();
}

}  // namespace Data::Boosts

ENGINE_REGISTER_TYPE(Data::Boosts::BoostToken, "Data.Boosts.BoostToken")
