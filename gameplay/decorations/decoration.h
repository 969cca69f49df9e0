// Decoration: one ornament of a building's decorations template, shown while the player owns
// it. The base keeps the preset (icon and activation clips), the building and whether it is
// shown; its kinds decide how it appears. Showing it with animation plays one of the preset's
// activation clips on the user-interface sound group through PlaySound (the audio layer's hook;
// nothing plays while it is empty).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/content/decoration.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Gameplay {
class Building;
}

namespace Gameplay::Decorations {

class Decoration : public engine::Behaviour {
  ENGINE_TYPE(Decoration, engine::Behaviour)
 public:
  enum class Rarity : int32_t { Common = 1, LevelOwner = 2 };
  /// The audio layer's sound groups, by number: the user interface's is 3.
  static constexpr int32_t userInterfaceSoundGroup = 3;

  /// Plays one clip of `clips` chosen at random on `soundGroup`, unless sound is off and not
  /// `forced`.
  inline static std::function<void(const std::vector<std::string>& clips, int32_t soundGroup,
                                   bool forced)>
      PlaySound;

  Rarity type = Rarity::Common;
  engine::Ref<Data::Decoration> preset;

  template <class V>
  void Fields(V& v) {
    // "type" names the component's own type in content.
    v("rarity", type);
    v("preset", preset);
  }

  Rarity Type() const { return type; }
  engine::Sprite* Icon() const;
  /// The preset's clips; empty without a preset.
  const std::vector<std::string>& ActivationClips() const;
  Data::Decoration* Info() const { return preset.Get(); }
  Gameplay::Building* GetBuilding() const;
  bool IsVisible() const { return isVisible_; }

  /// Hidden, without animation, for `building`.
  void Init(Gameplay::Building* building);
  /// Only a change is applied.
  void SetVisible(bool visible, bool animated);
  /// Stores the state and shows or hides the decoration; the base plays the activation sound
  /// when shown with animation.
  virtual void ApplyVisibility(bool visible, bool animated);

 protected:
  engine::Ref<Gameplay::Building> building_;
  bool isVisible_ = false;
};

}  // namespace Gameplay::Decorations
