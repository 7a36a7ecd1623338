#pragma once
// The scaled-and-rotated blit and the matrix blit: both walk a destination box and step a 16.16
// fixed-point source position incrementally.
#include <cstdint>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

enum class RotatedBlend : int32_t { Normal = 0, Add = 1, Subtract = 2 };

// Draws the source's current cell scaled (percent) and turned by angle degrees (counter-clockwise
// on screen) about its centre, placed at (centre_x, centre_y) of a 24-bit destination. Blend 1
// adds, 2 subtracts, anything else blends normally. The source's alpha is the opacity (-1 and
// values above 255 count as 255). A zero scale draws nothing. Writes "start!" and the operation
// to the debugger channel before drawing. With a clip (inclusive corners), only the pixels inside
// it are written.
void DrawSurfaceRotated(Surface& source, Surface& destination, int32_t centre_x, int32_t centre_y, int32_t scale_x,
                        int32_t scale_y, int32_t angle, int32_t blend, const PixelRect* clip = nullptr);

// Draws the source's current cell through the 2 x 2 matrix (entries in thousandths) about
// (centre_x, centre_y). The source is drawn as an ALPHA picture and its mode is set to ALPHA;
// only 24-bit sources are drawn. A matrix whose determinant is below 0.001 in size draws nothing.
void DrawSurfaceAffine(Surface& source, Surface& destination, int32_t centre_x, int32_t centre_y, int32_t m11,
                       int32_t m12, int32_t m21, int32_t m22);

// The operation line the rotated blit writes to the debugger channel, e.g. "op=alpha add=1".
const char* RotatedBlitOperationLine(TransMode mode, int32_t blend);
