// Style: the shared look of the user interface (currency and state icons, text and frame
// colours). Loaded once from Data/Style and read-only afterwards.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Data {

// Each value is a public field, visited by Fields and read through an accessor. A new value needs
// its own line in Fields as well, or it keeps its default whatever the asset says.
class Style : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<Style> {
  ENGINE_TYPE(Style, Tolvenex::Helpers::Singletons::SingletonScriptableObject<Style>)
 public:
  engine::Ref<engine::Sprite> iconSoft;
  engine::Ref<engine::Sprite> iconHard;
  engine::Ref<engine::Sprite> iconTime;
  engine::Ref<engine::Sprite> iconComplete;
  engine::Ref<engine::Sprite> iconLock;
  // Both text colours start out black, so major and minor text look alike while both keep their
  // defaults.
  engine::Color colorText = engine::Color::black;
  engine::Color colorTextMinor = engine::Color::black;
  engine::Color colorEmphasis = engine::Color::white;
  engine::Color colorAggressive = engine::Color::red;
  engine::Color colorFrameEmbossed = engine::Color::white;
  engine::Color colorFrameEmphasized = engine::Color::white;

  // The visitor gets each key with a reference to its field, so one listing can serve reading and
  // writing. The keys are the names used in stored assets; renaming one cuts it off from existing
  // data.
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

  // Icons come back as plain pointers taken from the reference, so callers hold no reference of
  // their own.
  engine::Sprite* IconSoft() const { return iconSoft.Get(); }
  engine::Sprite* IconHard() const { return iconHard.Get(); }
  engine::Sprite* IconTime() const { return iconTime.Get(); }
  engine::Sprite* IconComplete() const { return iconComplete.Get(); }
  engine::Sprite* IconLock() const { return iconLock.Get(); }
  // Colours are returned by reference to the field; copy one to keep it beyond the life of the
  // style object.
  const engine::Color& ColorText() const { return colorText; }
  const engine::Color& ColorTextMinor() const { return colorTextMinor; }
  const engine::Color& ColorEmphasis() const { return colorEmphasis; }
  const engine::Color& ColorAggressive() const { return colorAggressive; }
  const engine::Color& ColorFrameEmbossed() const { return colorFrameEmbossed; }
  const engine::Color& ColorFrameEmphasized() const { return colorFrameEmphasized; }
};

}  // namespace Data
