#include "sdk/consent/tolvenex_dialog.h"

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/log/log.h"
#include "sdk/tools/per_engine.h"

namespace Tolvenex {

namespace {

struct Held {
  engine::Ref<TolvenexDialog> instance;
};

}  // namespace

TolvenexDialog* TolvenexDialog::Instance() {
  Held& held = PerEngine<Held>();
  if (TolvenexDialog* dialog = held.instance.Get()) return dialog;
  engine::Engine* running = engine::Engine::Current();
  if (!running) return nullptr;
  TolvenexDialog* found = running->scenes().FindObjectOfType<TolvenexDialog>();
  if (!found)
    if (auto* source = running->resources().Load<engine::Template>(kTemplatePath))
      found = engine::Instantiate<TolvenexDialog>(*source);
  if (!found)
    engine::Log::Error(std::string("No message window: the template ") + kTemplatePath +
                       " is missing");
  held.instance = engine::Ref<TolvenexDialog>(found);
  return found;
}

void TolvenexDialog::Awake() {
  if (engine::ui::Text* label = button.Get())
    if (auto* clickable = label->gameObject().GetComponentInParent<engine::ui::Button>())
      clickable->onClick().AddListener(*this, [this] { Hide(); });
}

void TolvenexDialog::Show(const std::string& title, const std::string& message,
                          const std::string& buttonText) {
  if (auto* t = header.Get()) t->SetText(title);
  if (auto* t = text.Get()) t->SetText(message);
  if (auto* t = button.Get()) t->SetText(buttonText);
  gameObject().SetActive(true);
}

void TolvenexDialog::Hide() {
  gameObject().SetActive(false);
  Held& held = PerEngine<Held>();
  if (held.instance.Get() == this) held.instance = {};
  engine::Object::Destroy(&gameObject());
}

void TolvenexDialog::OnDestroy() {
  Held& held = PerEngine<Held>();
  if (held.instance.Get() == this) held.instance = {};
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexDialog, "Tolvenex.TolvenexDialog")
