#pragma once
// The colour filter of an image specifier ("<b N>" brightness, "<rgb R,G,B>" channel factors),
// applied to a freshly loaded picture: brightness first, then the channel factors, each byte
// c becoming min(255, c * N / 255) (negative factors give 0).
#include "gfx/image_tag.h"
#include "gfx/surface.h"

// Filters the visible columns of every cell of a 24-bit picture (the colour halves of an ALPHA
// picture; its masks are left alone). On an 8-bit picture the brightness scales the palette.
// False, changing nothing, when channel factors are asked of a picture that is not 24-bit.
bool ApplyColourFilter(Surface& surface, const ColourFilter& filter);
