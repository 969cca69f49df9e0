// Share: how a screenshot test looks at a picture, by the share of the pixels of a region that
// hold a colour test.
#pragma once

#include "engine/image/image.h"

namespace testing_support {

/// Share of the pixels of a region (fractions of the width and height, top down) that hold.
template <class F>
double Share(const engine::Image& image, double x0, double y0, double x1, double y1, F&& holds) {
  int hits = 0, total = 0;
  for (int y = static_cast<int>(y0 * image.height()); y < y1 * image.height(); ++y)
    for (int x = static_cast<int>(x0 * image.width()); x < x1 * image.width(); ++x, ++total)
      hits += holds(image.At(x, y)) ? 1 : 0;
  return total > 0 ? static_cast<double>(hits) / total : 0.0;
}

}  // namespace testing_support
