/*
 * Cuts a rectangle to the screen and the destination and passes each remaining row to the tint
 * kernel; anything but a 24-bit picture is left alone.
 */
#include "gfx/tint.h"

#include <algorithm>

#include "gfx/blend_rows.h"

void TintRect(const ScreenSize& screen, Surface& destination, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
              uint32_t colour) {
  DibImage& dib = destination.dib;
  if (dib.empty() || dib.bits_per_pixel() != 24) return;
  const uint8_t blue = colour & 0xFF;
  const uint8_t green = (colour >> 8) & 0xFF;
  const uint8_t red = (colour >> 16) & 0xFF;
  if (blue == 255 && green == 255 && red == 255) return;

  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // Corners are inclusive, so a width of 640 allows x up to 639, and columns 10 to 19 make a run
  // of 10 pixels.
  x2 = std::min({x2, screen.width - 1, dib.width - 1});
  y2 = std::min({y2, screen.height - 1, dib.height - 1});
  if (x1 > x2 || y1 > y2) return;

  const BlendRowKernels& kernels = BlendRows();
  for (int32_t y = y1; y <= y2; ++y) kernels.tint(dib.row(y) + 3 * static_cast<size_t>(x1), x2 - x1 + 1, blue, green, red);
}
