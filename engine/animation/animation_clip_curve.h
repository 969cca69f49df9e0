// AnimationClipCurve: one animated number of a clip: the object at `path` relative to the
// animated root ("" for the root itself, "Arm/Hand" below it), the component type by its
// dotted name, the property, and the curve over the clip's time.
//
// Properties of "Engine.Transform": localPosition.x|y|z, localScale.x|y|z, localRotation.x|y|z|w
// (normalised after all four are written) and localEulerAngles.x|y|z (degrees). Properties of
// any other component: a float, double, 32-bit integer or bool field by its path in the type's
// field list ("cameraAltitudeNormalized", "color.a").
#pragma once

#include <string>

#include "engine/math/animation_curve.h"

namespace engine {

struct AnimationClipCurve {
  std::string path;
  std::string type;
  std::string property;
  AnimationCurve curve;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("type", type);
    v("property", property);
    v("curve", curve);
  }
};

}  // namespace engine
