#pragma once
// The ":m" tag: a one-cell colour picture and a separate mask picture made into one ALPHA
// picture, the colour picture on the left and the mask's top-left area of the same size on the
// right. Mask pixels the mask picture does not have are opaque (0).
#include "gfx/surface.h"

// Replaces the Surface's picture with the combined one and makes it a one-cell ALPHA picture
// with an empty name (so that it is made again at every load). False, changing nothing, when
// the combined picture would be too large.
bool CombineWithMask(Surface& surface, const Surface& mask);
