// RenderSettings: the look of a scene as a whole: linear fog (enabled, colour, start and end
// distances from the camera), the skybox material and the ambient light. Each scene has its
// own settings, read from the "renderSettings" member of its scene file:
//
//   {"renderSettings": {"fog": true, "fogColor": {...}, "fogStartDistance": 10,
//                       "fogEndDistance": 60, "skybox": {"asset": "Materials/Sky"},
//                       "ambientLight": {...}}, "objects": [...]}
//
// The static accessors read and write the settings of the active scene (the back-end draws
// with those); with no scene loaded they use settings of their own, which the next scene does
// not inherit.
#pragma once

#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/math/color.h"

namespace engine {

class Scene;

/// Stored as its integer in content.
enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
 public:
  struct Values {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    Ref<Material> skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};

    template <class V>
    void Fields(V& v) {
      v("fog", fog);
      v("fogMode", fogMode);
      v("fogColor", fogColor);
      v("fogStartDistance", fogStartDistance);
      v("fogEndDistance", fogEndDistance);
      v("fogDensity", fogDensity);
      v("skybox", skybox);
      v("ambientLight", ambientLight);
    }
  };

  static bool fog() { return Active().fog; }
  static void SetFog(bool value) { Active().fog = value; }
  static FogMode fogMode() { return Active().fogMode; }
  static void SetFogMode(FogMode value) { Active().fogMode = value; }
  static Color fogColor() { return Active().fogColor; }
  static void SetFogColor(const Color& value) { Active().fogColor = value; }
  static float fogStartDistance() { return Active().fogStartDistance; }
  static void SetFogStartDistance(float value) { Active().fogStartDistance = value; }
  static float fogEndDistance() { return Active().fogEndDistance; }
  static void SetFogEndDistance(float value) { Active().fogEndDistance = value; }
  static float fogDensity() { return Active().fogDensity; }
  static void SetFogDensity(float value) { Active().fogDensity = value; }
  static Material* skybox() { return Active().skybox.Get(); }
  static void SetSkybox(Material* material) { Active().skybox = material; }
  static Color ambientLight() { return Active().ambientLight; }
  static void SetAmbientLight(const Color& value) { Active().ambientLight = value; }

  /// The settings of the active scene (see above).
  static Values& Active();
  /// The settings of one scene.
  static Values& Of(const Scene& scene);
};

}  // namespace engine
