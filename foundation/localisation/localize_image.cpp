/*
 * Keeps the sprite of a UI image in step with the language. Awake subscribes to language changes;
 * enabling the component and each change both run UpdateImage, which finds the language in one
 * list and takes the sprite at the same position in the other. The editing methods change both
 * lists together to keep that pairing.
 */
#include "foundation/localisation/localize_image.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "foundation/localisation/localizator.h"

namespace Tolvenex {

using engine::SystemLanguage;

void LocalizeImage::Awake() {
  // For good: the owner ties the listener to this component's life, not to its enabled state.
  Localizator::OnLanguageChanged.AddListener(*this, [this] { UpdateImage(); });
}

void LocalizeImage::OnEnable() {
  UpdateImage();
}

void LocalizeImage::UpdateImage() {
  if (IsDestroyed()) return;
  // The image found is remembered; while there is none, each update looks again, so one added
  // later is picked up.
  if (!mImage) mImage = gameObject().GetComponent<engine::ui::Image>();
  engine::ui::Image* image = mImage.Get();
  if (!image) return;
  const int32_t index = HasTranslations(Localizator::Language());
  // The lists come from content and may disagree in length; a language without its sprite
  // counts as untranslated.
  image->SetSprite(index >= 0 && static_cast<size_t>(index) < mSpritesInternal.size()
                       ? mSpritesInternal[index].Get()
                       : mDefaultSprite.Get());
}

int32_t LocalizeImage::HasTranslations(SystemLanguage language) const {
  const auto found = std::find(mLanguagesInternal.begin(), mLanguagesInternal.end(), language);
  return found == mLanguagesInternal.end()
             ? -1
             : static_cast<int32_t>(found - mLanguagesInternal.begin());
}

void LocalizeImage::AddLanguage() {
  if (HasTranslations(SystemLanguage::Russian) == -1) {
    AddLanguage(SystemLanguage::Russian, nullptr);
    return;
  }
  const std::vector<SystemLanguage> missing = GetNotLocalizedLanguages();
  if (!missing.empty()) AddLanguage(missing.front(), nullptr);
}

void LocalizeImage::AddLanguage(SystemLanguage language, engine::Sprite* sprite) {
  // Evens out the lists first so that the new pair shares a position: three languages and one
  // sprite become three and three, then four and four.
  mSpritesInternal.resize(mLanguagesInternal.size());
  mLanguagesInternal.push_back(language);
  mSpritesInternal.emplace_back(sprite);
}

void LocalizeImage::RemoveLanguage(SystemLanguage language) {
  const int32_t index = HasTranslations(language);
  if (index < 0) return;
  mLanguagesInternal.erase(mLanguagesInternal.begin() + index);
  // The sprite list may be shorter than the language list, in which case there is no sprite to
  // erase.
  if (static_cast<size_t>(index) < mSpritesInternal.size())
    mSpritesInternal.erase(mSpritesInternal.begin() + index);
}

std::vector<SystemLanguage> LocalizeImage::GetNotLocalizedLanguages() const {
  std::vector<SystemLanguage> missing;
  // Walks the enum by number up to and including Unknown, so Unknown itself can be reported, as
  // the last entry.
  for (int32_t value = 0; value <= static_cast<int32_t>(SystemLanguage::Unknown); ++value)
    if (HasTranslations(static_cast<SystemLanguage>(value)) == -1)
      missing.push_back(static_cast<SystemLanguage>(value));
  return missing;
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::LocalizeImage, "Tolvenex.LocalizeImage")
