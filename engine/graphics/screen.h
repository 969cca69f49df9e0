// Screen: the size of the window or display the game draws to, in pixels, its density, the
// safe area (the part not covered by notches and rounded corners, bottom-left origin) and the
// display cutouts. The platform back-end sets them; without one (headless runs, tests) the
// screen is a portrait phone of 1080 x 1920 at 440 dpi with the whole screen safe. The values
// belong to the running engine: a new engine starts from the defaults.
#pragma once

#include <vector>

#include "engine/math/rect.h"

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 440.0f;

  static int width();
  static int height();
  static float dpi();
  /// The whole screen less the insets, unless the back-end set an area.
  static Rect safeArea();
  /// As set, or with top insets a notch: a third of the width, centred on the top edge.
  static std::vector<Rect> cutouts();

  // For the platform back-end and tests.
  /// Sizes below 1 pixel are taken as 1. A safe area not set explicitly follows the size.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(const Rect& area);
  /// The safe area follows the whole screen again.
  static void ResetSafeArea();
  static void SetCutouts(std::vector<Rect> cutouts);
  /// The cutouts follow the insets again.
  static void ResetCutouts();
  /// Pixels at each edge that the safe area leaves out whatever the size: how a phone's notch
  /// is simulated on a desktop (the app's --safe-area). Negative insets are taken as 0.
  static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

}  // namespace engine
