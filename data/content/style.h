// Style: the shared look of the user interface (currency and state icons, text and frame
// colours). Loaded once from Data/Style and read-only afterwards.
#pragma once

#include <string>

#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Data {

class Style : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Style> {
  ENGINE_TYPE(Style, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Style>)
 public:
  // Sprites are resource paths; empty for none.
  std::string iconSoft;
  std::string iconHard;
  std::string iconTime;
  std::string iconComplete;
  std::string iconLock;
  engine::Color colorText = engine::Color::black;
  engine::Color colorTextMinor = engine::Color::black;
  engine::Color colorEmphasis = engine::Color::white;
  engine::Color colorAggressive = engine::Color::red;
  engine::Color colorFrameEmbossed = engine::Color::white;
  engine::Color colorFrameEmphasized = engine::Color::white;

  template <class V>
  void Fields(V& v) {
    v("iconSoft", iconSoft);
    v("iconHard", iconHard);
    v("iconTime", iconTime);
    v("iconComplete", iconComplete);
    v("iconLock", iconLock);
    v("colorText", colorText);
    v("colorTextMinor", colorTextMinor);
    v("colorEmphasis", colorEmphasis);
    v("colorAggressive", colorAggressive);
    v("colorFrameEmbossed", colorFrameEmbossed);
    v("colorFrameEmphasized", colorFrameEmphasized);
  }

  const std::string& IconSoft() const { return iconSoft; }
  const std::string& IconHard() const { return iconHard; }
  const std::string& IconTime() const { return iconTime; }
  const std::string& IconComplete() const { return iconComplete; }
  const std::string& IconLock() const { return iconLock; }
  const engine::Color& ColorText() const { return colorText; }
  const engine::Color& ColorTextMinor() const { return colorTextMinor; }
  const engine::Color& ColorEmphasis() const { return colorEmphasis; }
  const engine::Color& ColorAggressive() const { return colorAggressive; }
  const engine::Color& ColorFrameEmbossed() const { return colorFrameEmbossed; }
  const engine::Color& ColorFrameEmphasized() const { return colorFrameEmphasized; }
};

}  // namespace Data
