// LocalizeImage: shows on an image element the sprite of the current language, or the default
// sprite when the language has none; it follows every language change for as long as it lives.
// Languages and sprites are parallel lists, edited in pairs.
#pragma once

#include <string>
#include <vector>

#include "engine/application/system_language.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/image.h"

namespace Tolvenex {

class LocalizeImage : public engine::Behaviour {
  ENGINE_TYPE(LocalizeImage, engine::Behaviour)
 public:
  template <class V>
  void Fields(V& v) {
    v("mLanguagesInternal", mLanguagesInternal);
    v("mSpritesInternal", mSpritesInternal);
    v("mDefaultSprite", mDefaultSprite);
    v("mImage", mImage);
  }

  engine::Sprite* DefaultSprite() const { return mDefaultSprite.Get(); }
  void SetDefaultSprite(engine::Sprite* sprite) { mDefaultSprite = sprite; }
  const std::vector<engine::Ref<engine::Sprite>>& Sprites() const { return mSpritesInternal; }
  const std::vector<engine::SystemLanguage>& Languages() const { return mLanguagesInternal; }

  void UpdateImage();
  /// The position of `language` among the languages; -1 when it has no sprite there.
  int32_t HasTranslations(engine::SystemLanguage language) const;

  /// Appends Russian without a sprite when Russian has none yet, else the first language
  /// without one.
  void AddLanguage();
  void AddLanguage(engine::SystemLanguage language, engine::Sprite* sprite);
  void RemoveLanguage(engine::SystemLanguage language);
  /// Every language without a sprite, in numbering order.
  std::vector<engine::SystemLanguage> GetNotLocalizedLanguages() const;

  void Awake() override;
  void OnEnable() override;

 private:
  std::vector<engine::SystemLanguage> mLanguagesInternal;
  std::vector<engine::Ref<engine::Sprite>> mSpritesInternal;  ///< None where a language has none.
  engine::Ref<engine::Sprite> mDefaultSprite;
  engine::Ref<engine::ui::Image> mImage;
};

}  // namespace Tolvenex
