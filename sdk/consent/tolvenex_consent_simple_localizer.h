// TolvenexConsentSimpleLocalizer: translates one text of the consent dialog into the system
// language when it becomes active; languages without a row keep the template's (English) text.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/application/system_language.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class TolvenexConsentSimpleLocalizer : public engine::Behaviour {
  ENGINE_TYPE(TolvenexConsentSimpleLocalizer, engine::Behaviour)
 public:
  enum class MessageCode : int32_t {
    ConsentNotice = 0,
    IfYouWantToSee = 1,
    CheckOut = 2,
    Allow = 3,
    Deny = 4,
    TapToDeny = 5,
    PrivacyPolicy = 6,
    PleaseRead = 7,
    Accept = 8,
  };

  using Texts = std::array<const char*, 9>;
  /// The twelve languages' texts, indexed by MessageCode.
  static const std::map<engine::SystemLanguage, Texts>& localizations();

  MessageCode id = MessageCode::ConsentNotice;
  bool Uppercase = false;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("Uppercase", Uppercase);
  }

  void OnEnable() override;
};

}  // namespace Tolvenex
