/*
 * Reverses the row order in place, swapping pairs from the outer edges inwards.
 */
#include "engine/image/image.h"

#include <algorithm>

namespace engine {

void Image::FlipRows() {
  // Five rows swap 0 with 4 and 1 with 3; row 2 stays.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(&At(0, top), &At(0, top) + width_, &At(0, bottom));
}

}  // namespace engine
