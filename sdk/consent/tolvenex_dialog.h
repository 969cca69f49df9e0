// TolvenexDialog: the SDK's small message window (template "GDPR/TolvenexDialog"): a header, a
// text and one button that closes it.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Tolvenex {

class TolvenexDialog : public engine::Behaviour {
  ENGINE_TYPE(TolvenexDialog, engine::Behaviour)
 public:
  static constexpr const char* kTemplatePath = "GDPR/TolvenexDialog";

  engine::Ref<engine::ui::Text> header;
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::ui::Text> button;

  template <class V>
  void Fields(V& v) {
    v("header", header);
    v("text", text);
    v("button", button);
  }

  /// The window in the loaded scenes, else a new one from the template; null when missing.
  static TolvenexDialog* Instance();
  void Show(const std::string& title, const std::string& message, const std::string& buttonText);
  void Hide();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tolvenex
