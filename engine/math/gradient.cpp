/*
 * Stores the two key lists of a gradient and samples them at a time. The setters and NormalizeKeys
 * pass the lists through SortByTime, because Sample scans from the front and relies on ascending,
 * finite times. Evaluate samples colour and alpha separately with the same mode, then joins the
 * results.
 */
#include "engine/math/gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Non-finite times go first, since a NaN would break the ordering that the sort requires. The sort
// is stable, so keys at equal times keep their given order, which decides the one Sample picks.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
  const auto earlier = [](const Key& a, const Key& b) { return a.time < b.time; };
  const auto notFinite = [](const Key& k) { return !std::isfinite(k.time); };
  if (std::any_of(keys.begin(), keys.end(), notFinite))
    keys.erase(std::remove_if(keys.begin(), keys.end(), notFinite), keys.end());
  if (!std::is_sorted(keys.begin(), keys.end(), earlier))
    std::stable_sort(keys.begin(), keys.end(), earlier);
}

// Interpolates the member `get` of the keys at `time` (already clamped to 0..1).
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get) {
  if (keys.empty()) return none;
  if (mode == GradientMode::Fixed) {
    // The search includes equality, so a key still holds at its own time: with keys at 0.2 and
    // 0.6, time 0.3 gives the key at 0.6. Past the last key, the last one holds.
    const auto at =
        std::find_if(keys.begin(), keys.end(), [time](const Key& k) { return k.time >= time; });
    return get(at == keys.end() ? keys.back() : *at);
  }
  // The strict comparison leaves a.time <= time < b.time, so the division below never sees a zero
  // span, even with keys at equal times. With keys at 0.2 and 0.6, time 0.3 gives t = 0.25.
  const auto next =
      std::find_if(keys.begin(), keys.end(), [time](const Key& k) { return k.time > time; });
  if (next == keys.begin()) return get(keys.front());
  if (next == keys.end()) return get(keys.back());
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float t = (time - a.time) / (b.time - a.time);
  return get(a) + (get(b) - get(a)) * t;
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}},
      alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode_)
    : mode(mode_) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
  colorKeys_ = std::move(keys);
  SortByTime(colorKeys_);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
  alphaKeys_ = std::move(keys);
  SortByTime(alphaKeys_);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  SetColorKeys(std::move(colorKeys));
  SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::NormalizeKeys() {
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
  // A NaN in Sample would fail each comparison and select the last key, so it is replaced before
  // the clamp.
  time = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
  const Color rgb = Sample(colorKeys_, time, mode, Color::white,
                           [](const GradientColorKey& k) { return k.color; });
  const float alpha =
      Sample(alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
