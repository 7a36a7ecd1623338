/*
 * Determines which colour or palette index of a picture is transparent, and tests single points
 * against it. PictureKey samples the corners of the whole picture, CellKey those of one cell; both
 * use the stored key in SELECT mode. A default, inactive key is the answer whenever the mode,
 * depth or column provides none.
 */
#include "gfx/transparency.h"

namespace {

// An 8-bit picture needs the full 256 palette entries, so that every possible index byte has a
// colour.
bool IsDrawableDepth(const DibImage& dib) {
  return dib.bits_per_pixel() == 24 || (dib.bits_per_pixel() == 8 && dib.palette_count == 256);
}

TransparentKey KeyFromPixel(const DibImage& dib, int32_t column) {
  TransparentKey key;
  // An out-of-range cell leads to a column outside the picture, which gives an inactive key
  // instead of a stray read.
  if (column < 0 || column >= dib.width) return key;
  const uint8_t* top_row = dib.row(0);
  key.active = true;
  if (dib.bits_per_pixel() == 8) {
    key.by_index = true;
    key.index = top_row[column];
  } else {
    const uint8_t* p = top_row + 3 * static_cast<size_t>(column);
    key.blue = p[0];
    key.green = p[1];
    key.red = p[2];
  }
  return key;
}

TransparentKey StoredKey(const Surface& surface) {
  TransparentKey key;
  if (surface.dib.bits_per_pixel() == 8) {
    // Checked before the narrowing cast, since 256 would otherwise become index 0 and match real
    // pixels.
    if (surface.key_index < 0 || surface.key_index > 255) return key;  // matches no index
    key.active = true;
    key.by_index = true;
    key.index = static_cast<uint8_t>(surface.key_index);
    return key;
  }
  auto in_byte_range = [](int32_t v) { return v >= 0 && v <= 255; };
  if (!in_byte_range(surface.key_red) || !in_byte_range(surface.key_green) || !in_byte_range(surface.key_blue)) {
    return key;  // matches no pixel
  }
  key.active = true;
  key.blue = static_cast<uint8_t>(surface.key_blue);
  key.green = static_cast<uint8_t>(surface.key_green);
  key.red = static_cast<uint8_t>(surface.key_red);
  return key;
}

}  // namespace

TransparentKey PictureKey(const Surface& surface) {
  if (surface.dib.empty() || !IsDrawableDepth(surface.dib)) return {};
  switch (surface.trans_mode) {
    case TransMode::LEFTUP: return KeyFromPixel(surface.dib, 0);
    case TransMode::RIGHTUP: return KeyFromPixel(surface.dib, surface.dib.width - 1);
    case TransMode::SELECT: return StoredKey(surface);
    default: return {};
  }
}

TransparentKey CellKey(const Surface& surface, int32_t cell) {
  if (surface.dib.empty() || !IsDrawableDepth(surface.dib)) return {};
  const int32_t cell_width = CellWidth(surface);
  if (cell_width <= 0) return {};
  const int32_t left = cell * cell_width;
  switch (surface.trans_mode) {
    case TransMode::LEFTUP: return KeyFromPixel(surface.dib, left);
    // Cell 2 of width 50 starts at 100, so its right corner is column 149.
    case TransMode::RIGHTUP: return KeyFromPixel(surface.dib, left + cell_width - 1);
    case TransMode::SELECT: return StoredKey(surface);
    default: return {};
  }
}

// Cell 5 of 3 gives 2. With cell and cells both 0 the result is -1, so a caller has to rule out an
// empty cell count first.
int32_t ClampedCell(const Surface& surface) {
  if (surface.cell >= surface.cells) return surface.cells - 1;
  if (surface.cell < 0) return 0;
  return surface.cell;
}

// x and y are relative to the current cell's top-left corner. Points outside its visible part
// count as not transparent, as does everything in COPY mode.
bool IsTransparentAt(const Surface& surface, int32_t x, int32_t y) {
  const DibImage& dib = surface.dib;
  if (dib.empty() || !IsDrawableDepth(dib) || surface.cells <= 0) return false;
  if (surface.trans_mode == TransMode::COPY) return false;
  if (x < 0 || y < 0 || y >= dib.height || x >= VisibleCellWidth(surface)) return false;
  const int32_t cell_width = CellWidth(surface);
  const int32_t cell = ClampedCell(surface);
  const int32_t bytes_per_pixel = dib.bits_per_pixel() / 8;
  const uint8_t* row = dib.row(y);

  if (surface.trans_mode == TransMode::ALPHA) {
    // Reads the mask half: cell 1 of width 100 with x = 10 gives column 160.
    const int32_t column = cell * cell_width + cell_width / 2 + x;
    // Nearly clear pixels count as transparent too: a mask of 241 does, 240 does not.
    return row[static_cast<size_t>(column) * bytes_per_pixel] > 240;
  }
  const TransparentKey key = PictureKey(surface);
  const int32_t column = cell * cell_width + x;
  if (key.by_index) return MatchesKeyIndex(key, row[column]);
  return MatchesKey24(key, row + 3 * static_cast<size_t>(column));
}
