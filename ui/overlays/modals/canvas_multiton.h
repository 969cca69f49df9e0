// CanvasMultiton<T>: a component on a window canvas whose instances are made from an object
// template in the resources, any number at once. T is the concrete component class; its
// template lives at its dotted type name with "/" for "." ("UI.Modals.SettingsModal" at
// UI/Modals/SettingsModal) unless the caller names another path. Nothing is cached.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"

namespace Common::UI {

template <class T>
class CanvasMultiton : public engine::Behaviour {
 public:
  /// The canvas of the window's root object, taken when the component is created.
  engine::ui::Canvas* Canvas() const { return canvas_.Get(); }

  /// The template's path for T: its dotted name with every "." as "/".
  static std::string DefaultPath() {
    std::string path = T::StaticType().fullName;
    for (char& c : path)
      if (c == '.') c = '/';
    return path;
  }

  /// A new window from `customPath` (the default path when empty). Null, logging "There is no
  /// {type} at {path}", when no template with a T on its root is there.
  static T* Instantiate(std::string_view customPath = {}) {
    const std::string path = customPath.empty() ? DefaultPath() : std::string(customPath);
    engine::Engine* engine = engine::Engine::Current();
    const engine::Template* source =
        engine ? engine->resources().Load<engine::Template>(path) : nullptr;
    engine::GameObject* root = source ? engine::Instantiate(*source) : nullptr;
    T* made = root ? root->GetComponent<T>() : nullptr;
    if (!made) {
      // A template without a T on its root leaves nothing on screen.
      if (root) engine::Object::Destroy(root);
      engine::Log::Error("There is no " + T::StaticType().shortName + " at " + path);
    }
    return made;
  }

 protected:
  void TakeCanvas() { canvas_ = gameObject().GetComponent<engine::ui::Canvas>(); }

 private:
  engine::Ref<engine::ui::Canvas> canvas_;
};

}  // namespace Common::UI
