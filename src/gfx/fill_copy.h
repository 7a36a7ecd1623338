#pragma once
// Solid fills and rectangle copies between Surfaces.
#include <cstdint>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

// Fills the rectangle (inclusive corners, cut to the picture) of a 24-bit Surface with colour (red in bits 16-23,
// green in 8-15, blue in 0-7). Other depths are left unchanged.
void FillSurfaceRect(Surface& destination, const PixelRect& rect, uint32_t colour);

// Copies a width x height block from (source_x, source_y) of the source to (x, y) of the
// destination, cut to both pictures. The destination must be 24-bit; a 24-bit source is copied
// byte for byte, an 8-bit source through its palette. Source and destination may be the same
// Surface, with overlapping blocks.
void CopySurfaceRect(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height, const Surface& source,
                     int32_t source_x, int32_t source_y);

// Stretches the source block (source_x, source_y, source_width x source_height) over the
// destination block (x, y, width x height), each destination pixel taking the source pixel its
// position maps to (no smoothing). Destination pixels outside the destination and those mapping
// outside the source are left alone; non-positive sizes copy nothing. 24-bit destination; 24-bit
// or palette source.
void StretchSurfaceRect(Surface& destination, int32_t x, int32_t y, int32_t width, int32_t height,
                        const Surface& source, int32_t source_x, int32_t source_y, int32_t source_width,
                        int32_t source_height);
