/*
 * Draws the current cell of a 24-bit picture through a 2x2 matrix given in thousandths, centred on
 * a destination point. It bounds the area the result can touch, cuts that to the destination,
 * inverts the matrix and leaves the pixel work to DrawTransformed.
 */
#include <cmath>
#include <cstdlib>

#include "gfx/blit_transformed.h"
#include "gfx/transformed_walk.h"
#include "gfx/transparency.h"

void DrawSurfaceAffine(Surface& source, Surface& destination, int32_t centre_x, int32_t centre_y, int32_t m11,
                       int32_t m12, int32_t m21, int32_t m22) {
  // Set before the checks, so the source stays in ALPHA mode even when nothing is drawn.
  source.trans_mode = TransMode::ALPHA;
  DibImage& dst = destination.dib;
  const DibImage& src = source.dib;
  if (src.empty() || src.bits_per_pixel() != 24 || dst.empty() || dst.bits_per_pixel() != 24 || source.cells <= 0) {
    return;
  }
  const double det = static_cast<double>(int64_t{m11} * m22 - int64_t{m12} * m21) * 0.000001;
  // A nearly flat matrix has no usable inverse, and k below would come close to zero.
  if (std::fabs(det) < 0.001) return;

  const int64_t w = VisibleCellWidth(source);
  const int64_t h = src.height;
  if (w <= 0) return;
  // Half the extent of the transformed cell, plus 2 pixels to cover the truncated divisions: w =
  // 100 and m11 = 1500 alone give 75 + 2.
  const int64_t half_x = std::llabs(m11 * w / 2000) + std::llabs(m12 * h / 2000) + 2;
  const int64_t half_y = std::llabs(m21 * w / 2000) + std::llabs(m22 * h / 2000) + 2;
  TransformedWalk walk;
  walk.left = centre_x - half_x;
  walk.right = centre_x + half_x;
  walk.top = centre_y - half_y;
  walk.bottom = centre_y + half_y;
  CutToRange(walk.left, walk.right, dst.width);
  CutToRange(walk.top, walk.bottom, dst.height);
  if (walk.left >= walk.right || walk.top >= walk.bottom) return;

  const double k = 1000 * det;
  const double dx0 = static_cast<double>(walk.left - centre_x);
  const double dy0 = static_cast<double>(walk.top - centre_y);
  // Both cross terms are added, so the mapping undone here is x = m11 * u - m12 * v, y = m22 * v -
  // m21 * u, in thousandths. With m11 = m22 = 2000 and no cross terms, det is 4, k is 4000 and
  // du_dx is 32768, half a source pixel per step.
  walk.u = ToFixed((w / 2 + (m22 * dx0 + m12 * dy0) / k) * 65536);
  walk.v = ToFixed((h / 2 + (m21 * dx0 + m11 * dy0) / k) * 65536);
  walk.du_dx = ToFixed(m22 / k * 65536);
  walk.dv_dx = ToFixed(m21 / k * 65536);
  walk.du_dy = ToFixed(m12 / k * 65536);
  walk.dv_dy = ToFixed(m11 / k * 65536);

  const int32_t alpha = source.alpha < 0 || source.alpha > 255 ? 255 : source.alpha;
  DrawTransformed(source, ClampedCell(source), static_cast<int32_t>(w), dst, walk, RotatedBlend::Normal, alpha);
}
