/*
 * Steps through a destination box while moving a 16.16 position through the source cell, and
 * blends each source pixel it lands on. Positions advance by addition alone, per pixel and per
 * row. The last mapped source pixel and its result are remembered, so enlarged pictures blend each
 * run of equal positions once.
 */
#include "gfx/transformed_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/mul_table.h"
#include "gfx/transparency.h"

// The value must already be scaled by 65536: 98304.0 stays 98304, which stands for 1.5 pixels. NaN
// is handled apart because clamping does not remove it and converting it to an integer is
// undefined.
int64_t ToFixed(double value) {
  constexpr double kLimit = 1099511627776.0;  // 2^40
  if (std::isnan(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

// The box is not checked here: it must lie inside the destination, which must have three bytes per
// pixel.
void DrawTransformed(const Surface& source, int32_t cell, int32_t visible_width, DibImage& destination,
                     const TransformedWalk& walk, RotatedBlend blend, int32_t alpha) {
  const DibImage& src = source.dib;
  const bool palette_picture = src.bits_per_pixel() == 8;
  const bool alpha_mode = source.trans_mode == TransMode::ALPHA;
  const int32_t cell_width = CellWidth(source);
  const int64_t cell_left = int64_t{cell} * cell_width;
  // In ALPHA mode the mask pixel lies half a cell to the right: 100 pixels, or 300 bytes, for a
  // cell of 200.
  const int64_t mask_offset = cell_width / 2;
  const TransparentKey key = CellKey(source, cell);
  const int64_t u_limit = int64_t{visible_width} << 16;
  const int64_t v_limit = int64_t{src.height} << 16;

  // The source pixel last mapped and what was done with it.
  bool have_last = false;
  int64_t last_column = 0;
  int64_t last_row = 0;
  bool last_skipped = false;
  uint8_t last_bytes[3] = {0, 0, 0};

  int64_t row_u = walk.u;
  int64_t row_v = walk.v;
  for (int64_t y = walk.top; y < walk.bottom; ++y, row_u += walk.du_dy, row_v += walk.dv_dy) {
    uint8_t* d = destination.row(static_cast<int32_t>(y)) + 3 * walk.left;
    int64_t u = row_u;
    int64_t v = row_v;
    for (int64_t x = walk.left; x < walk.right; ++x, d += 3, u += walk.du_dx, v += walk.dv_dx) {
      // Positions outside the cell leave the remembered pixel untouched, so it stays valid across
      // gaps and rows.
      if (u < 0 || u >= u_limit || v < 0 || v >= v_limit) continue;
      const int64_t column = u >> 16;
      const int64_t row = v >> 16;
      if (have_last && column == last_column && row == last_row) {
        // The finished bytes are copied, not blended again, so the background under this pixel has
        // no influence on it.
        if (!last_skipped) std::memcpy(d, last_bytes, 3);
        continue;
      }
      have_last = true;
      last_column = column;
      last_row = row;

      const uint8_t* src_row = src.row(static_cast<int32_t>(row));
      const uint8_t* s;
      if (palette_picture) {
        const uint8_t index = src_row[cell_left + column];
        last_skipped = MatchesKeyIndex(key, index);
        s = src.palette.data() + 4 * size_t{index};
      } else {
        s = src_row + 3 * (cell_left + column);
        last_skipped = MatchesKey24(key, s);
      }
      if (last_skipped) continue;

      uint32_t o = static_cast<uint32_t>(alpha);
      if (alpha_mode) {
        // The mask stores clearness, so it is inverted: 55 becomes opacity 200, which alpha then
        // reduces unless it is 255.
        const uint32_t clear = 255u - s[3 * mask_offset];
        o = alpha == 255 ? clear : Mul255(clear, static_cast<uint32_t>(alpha));
      }
      for (int c = 0; c < 3; ++c) {
        const uint32_t dc = d[c];
        uint32_t result;
        switch (blend) {
          case RotatedBlend::Add: result = std::min<uint32_t>(255, dc + Mul255(o, s[c])); break;
          case RotatedBlend::Subtract: {
            const uint32_t t = Mul255(o, s[c]);
            result = dc > t ? dc - t : 0;
            break;
          }
          default: result = Mul255(s[c], o) + Mul255(dc, 255 - o); break;
        }
        last_bytes[c] = static_cast<uint8_t>(result);
      }
      std::memcpy(d, last_bytes, 3);
    }
  }
}
