/*
 * Draws the current cell of a picture scaled and rotated about a destination point, optionally
 * inside a clip rectangle. DrawSurfaceRotated builds the mapping from destination back to source,
 * bounds the area by a square that holds the cell at any angle, and passes start position and
 * steps to DrawTransformed. Each accepted call also writes two lines to the debug channel, the
 * second chosen by RotatedBlitOperationLine.
 */
#include <algorithm>
#include <cmath>

#include "gfx/blit_transformed.h"
#include "gfx/transformed_walk.h"
#include "gfx/transparency.h"
#include "platform/debug_channel.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943278;

// Numbers other than 1 and 2, negative ones included, mean the normal blend.
RotatedBlend BlendFromNumber(int32_t blend) {
  if (blend == 1) return RotatedBlend::Add;
  if (blend == 2) return RotatedBlend::Subtract;
  return RotatedBlend::Normal;
}

}  // namespace

// Only ALPHA reports the blend number; the keyed and copy modes give the same text for any blend.
const char* RotatedBlitOperationLine(TransMode mode, int32_t blend) {
  switch (mode) {
    case TransMode::ALPHA:
      switch (BlendFromNumber(blend)) {
        case RotatedBlend::Add: return "op=alpha add=1";
        case RotatedBlend::Subtract: return "op=alpha add=2";
        default: return "op=alpha add=0";
      }
    case TransMode::LEFTUP: return "op=LEFTUP";
    case TransMode::RIGHTUP: return "op=RIGHTUP";
    case TransMode::SELECT: return "op=SELECT";
    default: return "op=COPY";
  }
}

void DrawSurfaceRotated(Surface& source, Surface& destination, int32_t centre_x, int32_t centre_y, int32_t scale_x,
                        int32_t scale_y, int32_t angle, int32_t blend, const PixelRect* clip) {
  DibImage& dst = destination.dib;
  const DibImage& src = source.dib;
  if (src.empty() || dst.empty() || dst.bits_per_pixel() != 24 || source.cells <= 0) return;
  const bool palette_picture = src.bits_per_pixel() == 8 && src.palette_count == 256;
  if (src.bits_per_pixel() != 24 && !palette_picture) return;
  if (palette_picture && source.trans_mode == TransMode::ALPHA) return;

  // Written after the picture checks but before the size and scale checks, so a call with a zero
  // scale still logs both lines.
  WriteDebugChannel("start!");
  WriteDebugChannel(RotatedBlitOperationLine(source.trans_mode, blend));

  const int32_t w = VisibleCellWidth(source);
  const int32_t h = src.height;
  // A zero scale would divide by zero below.
  if (w <= 0 || scale_x == 0 || scale_y == 0) return;

  // The inverse mapping, destination offset to source offset.
  const double theta = -(angle % 360) * kRadiansPerDegree;
  // a and b give the source column, c and d the source row. At angle 90 they are about 0, -1, 1
  // and 0, so the destination pixel 10 above the centre reads the source 10 to the right of its
  // centre: positive angles turn the picture anticlockwise.
  double a = std::cos(theta);
  double b = std::sin(theta);
  double c = -std::sin(theta);
  double d = std::cos(theta);
  // Scales are percentages and the mapping is inverse, so 200 halves the source step. A negative
  // scale mirrors the picture.
  if (scale_x != 100) {
    const double kx = 100.0 / scale_x;
    a *= kx;
    b *= kx;
  }
  if (scale_y != 100) {
    const double ky = 100.0 / scale_y;
    c *= ky;
    d *= ky;
  }

  const double scaled_w = static_cast<double>(w) * scale_x * 0.01;
  const double scaled_h = static_cast<double>(h) * scale_y * 0.01;
  // Half the diagonal of the scaled cell: 30 x 40 at 100 percent gives 25. ToFixed only turns the
  // value into an integer here, with no factor 65536.
  const int64_t radius = ToFixed(0.5 * std::sqrt(scaled_w * scaled_w + scaled_h * scaled_h));
  TransformedWalk walk;
  walk.left = int64_t{centre_x} - radius;
  walk.right = int64_t{centre_x} + radius;
  walk.top = int64_t{centre_y} - radius;
  walk.bottom = int64_t{centre_y} + radius;
  CutToRange(walk.left, walk.right, dst.width);
  CutToRange(walk.top, walk.bottom, dst.height);
  if (clip != nullptr) {
    walk.left = std::max<int64_t>(walk.left, clip->x1);
    walk.top = std::max<int64_t>(walk.top, clip->y1);
    // The clip corners are inclusive while the walk ends before right and bottom, hence the + 1.
    walk.right = std::min<int64_t>(walk.right, int64_t{clip->x2} + 1);
    walk.bottom = std::min<int64_t>(walk.bottom, int64_t{clip->y2} + 1);
  }
  if (walk.left >= walk.right || walk.top >= walk.bottom) return;

  // Measured from the corner left after clipping, so a cut area still shows the matching part of
  // the picture.
  const double dx0 = static_cast<double>(walk.left - centre_x);
  const double dy0 = static_cast<double>(walk.top - centre_y);
  // Positions and steps are in 65536ths of a source pixel; w / 2 and h / 2 drop the half pixel of
  // odd sizes.
  walk.u = ToFixed((w / 2 + dx0 * a + dy0 * b) * 65536);
  walk.v = ToFixed((h / 2 + dx0 * c + dy0 * d) * 65536);
  walk.du_dx = ToFixed(a * 65536);
  walk.dv_dx = ToFixed(c * 65536);
  walk.du_dy = ToFixed(b * 65536);
  walk.dv_dy = ToFixed(d * 65536);

  // An opacity outside 0..255, such as -1, counts as fully opaque.
  const int32_t alpha = source.alpha < 0 || source.alpha > 255 ? 255 : source.alpha;
  DrawTransformed(source, ClampedCell(source), w, dst, walk, BlendFromNumber(blend), alpha);
}
