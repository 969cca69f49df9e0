// Basic: a decoration made of pieces (the direct children of `container`) that scale in when it
// is shown and out when it is hidden. Without animation the pieces switch at once; with it the
// camera may first look at one piece (`focusCamera`, only while its building is focused), then
// after one second the pieces scale with an elastic overshoot (clamped at zero) for one second,
// each with an instance of `visibleFX` under it.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"
#include "gameplay/decorations/decoration.h"

namespace Gameplay::Decorations {

class Basic : public Decoration {
  ENGINE_TYPE(Basic, Decoration)
 public:
  /// The camera's look at a new decoration.
  static constexpr float lookAtForce = 1.618034f;

  engine::Ref<engine::Transform> container;
  engine::Ref<engine::Template> visibleFX;
  bool focusCamera = false;

  template <class V>
  void Fields(V& v) {
    Decoration::Fields(v);
    v("container", container);
    v("visibleFX", visibleFX);
    v("focusCamera", focusCamera);
  }

  /// Records each piece's scale.
  void Awake() override;
  void ApplyVisibility(bool visible, bool animated) override;

 private:
  engine::Transform& Container();
  engine::Vector3 InitialScale(engine::Transform& piece) const;
  engine::Routine VisibilityRoutine(bool visible);

  std::map<uint64_t, engine::Vector3> initialScales_;  ///< By piece id.
  engine::Coroutine visibilityRoutine_;
};

}  // namespace Gameplay::Decorations
