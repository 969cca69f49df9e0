// UIMesh: what a graphic's rebuild leaves for drawing: vertices and a triangle list over them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/ui_vertex.h"

namespace engine::ui {

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;  ///< Three per triangle, each below vertices.size().
};

}  // namespace engine::ui
