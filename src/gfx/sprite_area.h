#pragma once
// The screen area a second-family sprite can draw into: the square about its centre that holds
// the scaled picture turned by any angle.
#include <cstdint>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

// Centre +- r, with r one more than half the diagonal of the scaled visible cell (the rotated
// blit draws within centre +- half the diagonal), computed in 64 bits and held to the 32-bit
// range.
PixelRect RotatedSpriteArea(const Surface& picture, int32_t centre_x, int32_t centre_y, int32_t scale_x,
                            int32_t scale_y);
