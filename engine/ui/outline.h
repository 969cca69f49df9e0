// Outline: a shadow drawn four times, at (+x, +y), (+x, -y), (-x, +y) and (-x, -y) of
// `effectDistance`, so the graphic gets a border of that width behind it.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/shadow.h"

namespace engine::ui {

class Outline : public Shadow {
  ENGINE_TYPE(Outline, Shadow)

 public:
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine::ui
