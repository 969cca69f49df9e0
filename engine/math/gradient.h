// Gradient: a colour over 0..1, from colour keys (red, green, blue) and alpha keys (opacity),
// each list on its own. Evaluate clamps its argument to 0..1 (NaN reads as 0). Before the first
// key its value holds, after the last key the last one's.
// - Blend: linear between the two keys around the time.
// - Fixed: steps; each key's value covers the times after the previous key up to its own time.
// Without colour keys the colour is white; without alpha keys the alpha is 1. A new gradient
// runs from opaque white to opaque white. Keys are kept in time order (stable).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/gradient_alpha_key.h"
#include "engine/math/gradient_color_key.h"

namespace engine {

enum class GradientMode : int32_t {
  Blend = 0,
  Fixed = 1,
};

class Gradient {
 public:
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode_ = GradientMode::Blend);

  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  void SetColorKeys(std::vector<GradientColorKey> keys);
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  GradientMode mode = GradientMode::Blend;

  template <class V>
  void Fields(V& v) {
    v("colorKeys", colorKeys_);
    v("alphaKeys", alphaKeys_);
    v("mode", mode);
    // Lists just read from content are put in time order; for ordered lists this does nothing.
    NormalizeKeys();
  }

 private:
  void NormalizeKeys();

  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
