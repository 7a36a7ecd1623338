/*
 * Finds the area a turned sprite may touch from its scaled half diagonal, which holds at any
 * angle: a 30 x 40 cell at 100 percent gives 25, so r is 26.
 */
#include "gfx/sprite_area.h"

#include <algorithm>
#include <cmath>

PixelRect RotatedSpriteArea(const Surface& picture, int32_t centre_x, int32_t centre_y, int32_t scale_x,
                            int32_t scale_y) {
  const double width = static_cast<double>(VisibleCellWidth(picture)) * scale_x / 100.0;
  const double height = static_cast<double>(picture.dib.height) * scale_y / 100.0;
  const double half_diagonal = 0.5 * std::sqrt(width * width + height * height);
  const int64_t r = static_cast<int64_t>(std::min(half_diagonal, 4.0e9)) + 1;
  return ClampedRect(int64_t{centre_x} - r, int64_t{centre_y} - r, int64_t{centre_x} + r, int64_t{centre_y} + r);
}
