/*
 * Folds brightness and channel factor into one 256-entry table per colour, then runs either the
 * palette or the visible pixels through the tables in place.
 */
#include "gfx/colour_filter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using ByteTable = std::array<uint8_t, 256>;

// A factor of 255 leaves every byte unchanged. The product is 64-bit because a large factor would
// overflow 32 bits before the clamp.
ByteTable ScaleTable(int32_t factor) {
  ByteTable t{};
  for (int32_t c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{c} * factor / 255, 0, 255));
  return t;
}

// The combined effect of brightness then channel factor on one channel.
ByteTable ChannelTable(const ColourFilter& filter, int32_t channel_factor) {
  ByteTable brightness = ScaleTable(filter.brightness_on ? filter.brightness : 255);
  ByteTable channel = ScaleTable(filter.rgb_on ? channel_factor : 255);
  ByteTable t{};
  // The brightness result is clamped before the channel factor applies: with brightness 510 and
  // factor 128, 200 becomes 255, then 128, whereas one combined multiplication would give 200.
  for (int c = 0; c < 256; ++c) t[c] = channel[brightness[c]];
  return t;
}

}  // namespace

bool ApplyColourFilter(Surface& surface, const ColourFilter& filter) {
  if (!filter.Any() || surface.dib.empty()) return true;
  const int32_t depth = surface.dib.bits_per_pixel();
  if (depth != 24 && filter.rgb_on) return false;
  const ByteTable blue = ChannelTable(filter, filter.blue);
  const ByteTable green = ChannelTable(filter, filter.green);
  const ByteTable red = ChannelTable(filter, filter.red);
  if (depth != 24) {
    std::vector<uint8_t>& palette = surface.dib.palette;
    // Entries are four bytes in blue, green, red order; the fourth is left alone.
    for (size_t i = 0; i + 2 < palette.size(); i += 4) {
      palette[i] = blue[palette[i]];
      palette[i + 1] = green[palette[i + 1]];
      palette[i + 2] = red[palette[i + 2]];
    }
    return true;
  }
  const int32_t cell_width = CellWidth(surface);
  const int32_t visible = VisibleCellWidth(surface);
  for (int32_t y = 0; y < surface.dib.height; ++y) {
    uint8_t* row = surface.dib.row(y);
    for (int32_t cell = 0; cell < surface.cells; ++cell) {
      // Each cell starts from the full cell width, so columns past the visible ones are skipped.
      uint8_t* p = row + 3 * static_cast<size_t>(cell) * static_cast<size_t>(cell_width);
      for (int32_t x = 0; x < visible; ++x, p += 3) {
        p[0] = blue[p[0]];
        p[1] = green[p[1]];
        p[2] = red[p[2]];
      }
    }
  }
  return true;
}
