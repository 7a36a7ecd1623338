/*
 * Resets surfaces, allocates their pictures and derives cell widths.
 */
#include "gfx/surface.h"

void ResetSurface(Surface& surface) { surface = Surface{}; }

bool CreateSurface(Surface& surface, int32_t width, int32_t height, int32_t bits_per_pixel) {
  return AllocateDib(surface.dib, width, height, bits_per_pixel);
}

int32_t CellWidth(const Surface& surface) {
  if (surface.cells <= 0) return 0;
  return surface.dib.width / surface.cells;
}

int32_t VisibleCellWidth(const Surface& surface) {
  const int32_t cell_width = CellWidth(surface);
  // A 200-pixel ALPHA picture with 2 cells has cells of 100 and draws 50 of each.
  return surface.trans_mode == TransMode::ALPHA ? cell_width / 2 : cell_width;
}
