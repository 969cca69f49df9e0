// Boost: something the player can use or be given, as a data asset under Data/Boosts. Its texts
// are localisation keys "Boost_{type or asset name}_{Name|Major|Minor}"; each kind decides which
// label or number fills each text. Boost assets never change at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/content/boosts/boost_type.h"
#include "engine/core/data_asset.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"

namespace Data::Boosts {

class Boost : public engine::DataAsset {
  ENGINE_TYPE(Boost, engine::DataAsset)
 public:
  /// Set on assets for the editor's sake; no code reads it. There is no value 1.
  enum class Category : int32_t { None = 0, Tiny = 2, Small = 3, Medium = 4, Large = 5, Huge = 6 };
  /// Which label of a boost is asked for.
  enum class LabelIntent : int32_t { Name = 0, Major = 1, Minor = 2 };

  Category category = Category::None;
  engine::Ref<engine::Sprite> icon;
  std::vector<std::string> activationSounds;  ///< Clip resource paths played on activation.

  template <class V>
  void Fields(V& v) {
    v("category", category);
    v("icon", icon);
    v("activationSounds", activationSounds);
  }

  virtual engine::Sprite* Icon() const { return icon.Get(); }
  virtual BoostType Type() const = 0;
  /// The name of Type ("IncomeRate"), which keys the common labels.
  virtual std::string TypeName() const;
  virtual std::string ButtonTitle() const;
  virtual std::string ButtonHint() const;
  virtual std::string ModalTitle() const;
  /// Null where the kind shows no hint (the window hides the field).
  virtual std::optional<std::string> ModalHint() const;
  virtual std::string ModalBody() const;

  /// The translation of "Boost_{0}_{1}", first letter capitalised: {0} is TypeName when
  /// `common`, else the asset's own name; {1} is the intent's name.
  std::string GetLabel(LabelIntent intent, bool common) const;
  const std::vector<std::string>& ActivationSounds() const { return activationSounds; }

  /// "Name", "Major" or "Minor"; "Unknown" for values outside the list.
  static std::string_view LabelIntentName(LabelIntent intent);

 protected:
  Boost() = default;

  /// `format` with `argument` in place of {0}; a format that does not parse is logged and
  /// shown as it is, so a bad translation never hides the text.
  static std::string FormatLabel(const std::string& format, const std::string& argument);
  static std::string FormatLabel(const std::string& format, int32_t argument);
};

}  // namespace Data::Boosts
