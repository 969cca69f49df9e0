#include "ui/hud/widgets/open_url.h"

#include "data/content/links/urls_dictionary.h"
#include "engine/application/application.h"
#include "engine/log/log.h"

ENGINE_REGISTER_TYPE(UI::OpenUrl, "UI.OpenUrl")

namespace UI {

std::string OpenUrl::TargetURL() const {
  const Data::Links::UrlsDictionary* links = Data::Links::UrlsDictionary::Instance();
  return links ? (*links)[nameOfRemoteUrl] : std::string();
}

void OpenUrl::ConfirmAndOpenUrl() {
  const std::string url = TargetURL();
  if (url.empty()) {
    engine::Log::Error("TargetUrl is null in: " + gameObject().name());
    return;
  }
  engine::Application::Instance().OpenURL(url);
}

void OpenUrl::Awake() {
  button_ = engine::Ref<engine::ui::Button>(gameObject().GetComponent<engine::ui::Button>());
  if (engine::ui::Button* button = button_.Get())
    button->onClick().AddListener(*this, [this] { ConfirmAndOpenUrl(); });
}

}  // namespace UI
