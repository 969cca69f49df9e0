// OpenUrl: a button that opens a link of the links table, named by `nameOfRemoteUrl`.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/button.h"

namespace UI {

class OpenUrl : public engine::Behaviour {
  ENGINE_TYPE(OpenUrl, engine::Behaviour)

 public:
  /// The key of the link in the links table.
  std::string nameOfRemoteUrl;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("nameOfRemoteUrl", nameOfRemoteUrl);
  }
  static void Describe(engine::TypeBuilder<OpenUrl>& t) {
    t.Method("ConfirmAndOpenUrl", &OpenUrl::ConfirmAndOpenUrl);
  }

  /// The links table's address for the name; empty when it has none.
  std::string TargetURL() const;
  /// Opens the address; logs "TargetUrl is null in: <object>" when there is none.
  void ConfirmAndOpenUrl();

  void Awake() override;

 private:
  engine::Ref<engine::ui::Button> button_;
};

}  // namespace UI
