// BoostToken: grants `tokensCount` tokens of `referenceBoost`, which the player spends to use
// that boost without paying. It shows the referenced boost's icon. A token must refer to a boost
// that is not itself a token; a token without a usable reference is logged when it loads and
// counts as a token of its own type, which no boost accepts.
#pragma once

#include <cstdint>

#include "data/content/boosts/boost.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Data::Boosts {

class BoostToken : public Boost {
  ENGINE_TYPE(BoostToken, Boost)
 public:
  engine::Ref<Boost> referenceBoost;
  int32_t tokensCount = 1;

  template <class V>
  void Fields(V& v) {
    Boost::Fields(v);
    v("referenceBoost", referenceBoost);
    v("tokensCount", tokensCount);
  }

  int32_t TokensCount() const { return tokensCount; }
  /// The Type of the referenced boost; BoostToken without a usable one.
  BoostType TokenType() const;

  void Awake() override;

  /// The referenced boost's icon; empty without a usable one.
  engine::Sprite* Icon() const override;
  BoostType Type() const override { return BoostType::BoostToken; }
  /// The major label keyed by the asset's own name, as a format with the count for {0}.
  std::string ButtonTitle() const override;
  /// The referenced boost's common name label; empty without a usable one.
  std::string ModalTitle() const override;
  /// None.
  std::optional<std::string> ModalHint() const override { return std::nullopt; }
  /// As ButtonTitle.
  std::string ModalBody() const override;

 private:
  /// The reference, unless it is missing or a token (which would let tokens chain for ever).
  const Boost* Usable() const;
};

}  // namespace Data::Boosts
