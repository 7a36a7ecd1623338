#include "gfx/blit_plain.h"

#include <algorithm>

#include "gfx/blend_rows.h"
#include "gfx/mul_table.h"
#include "gfx/transparency.h"

namespace {

// Lies outside 0..254, so it cannot be confused with a real opacity.
constexpr int32_t kOpaque = -1;

// An ALPHA blit reads two streams a row (colour and mask) and writes a third, which is more than
// the hardware prefetcher keeps ahead of when the pictures are not cached. The rows are blended
// in chunks, and before each chunk the same columns two rows further on (the next rows in
// memory) are asked for, so that they arrive while this chunk is blended.
constexpr int64_t kPrefetchRowsAhead = 2;
constexpr int32_t kChunkPixels = 128;
constexpr size_t kCacheLine = 64;

void PrefetchForRead(const uint8_t* p, size_t bytes) {
  for (size_t i = 0; i < bytes; i += kCacheLine) __builtin_prefetch(p + i, 0, 3);
}

void PrefetchForWrite(uint8_t* p, size_t bytes) {
  for (size_t i = 0; i < bytes; i += kCacheLine) __builtin_prefetch(p + i, 1, 3);
}

using MaskedRow = void (*)(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels, uint8_t alpha);

// The row blender of an ALPHA picture, chosen once per blit.
MaskedRow MaskedRowFor(bool premultiplied, int32_t alpha) {
  if (premultiplied) {
    if (alpha == kOpaque) return [](uint8_t* d, const uint8_t* c, const uint8_t* m, int32_t n, uint8_t) { BlendRows().premultiplied(d, c, m, n); };
    return [](uint8_t* d, const uint8_t* c, const uint8_t* m, int32_t n, uint8_t a) { BlendRows().premultiplied_opacity(d, c, m, n, a); };
  }
  if (alpha == kOpaque) return [](uint8_t* d, const uint8_t* c, const uint8_t* m, int32_t n, uint8_t) { BlendRows().masked(d, c, m, n); };
  return [](uint8_t* d, const uint8_t* c, const uint8_t* m, int32_t n, uint8_t a) { BlendRows().masked_opacity(d, c, m, n, a); };
}

// The source's opacity for the blend formulas: kOpaque for -1 and for 255 or more (at 255 every
// formula gives the same bytes as without translucency), otherwise 0..254. Values below -1 are
// taken as -1.
int32_t EffectiveAlpha(int32_t alpha) {
  if (alpha < 0 || alpha >= 255) return kOpaque;
  return alpha;
}

// The weights alpha and 255 - alpha keep each sum within a byte, so no clamp is needed.
void BlendPixel(uint8_t* d, uint8_t blue, uint8_t green, uint8_t red, uint32_t alpha) {
  const uint32_t inverse = 255 - alpha;
  d[0] = static_cast<uint8_t>(Mul255(blue, alpha) + Mul255(d[0], inverse));
  d[1] = static_cast<uint8_t>(Mul255(green, alpha) + Mul255(d[1], inverse));
  d[2] = static_cast<uint8_t>(Mul255(red, alpha) + Mul255(d[2], inverse));
}

void KeyedRow24(uint8_t* d, const uint8_t* s, int32_t pixels, const TransparentKey& key, int32_t alpha) {
  for (int32_t i = 0; i < pixels; ++i, d += 3, s += 3) {
    // A pixel that matches the key leaves the destination as it was, whatever the opacity.
    if (MatchesKey24(key, s)) continue;
    if (alpha == kOpaque) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else {
      BlendPixel(d, s[0], s[1], s[2], static_cast<uint32_t>(alpha));
    }
  }
}

// 8-bit rows: pixels are palette indices; a keyed picture compares indices.
void PaletteRow(uint8_t* d, const uint8_t* s, int32_t pixels, const uint8_t* palette, const TransparentKey& key,
                int32_t alpha) {
  for (int32_t i = 0; i < pixels; ++i, d += 3) {
    const uint8_t index = s[i];
    if (MatchesKeyIndex(key, index)) continue;
    // Palette entries are 4 bytes apart and the fourth byte is not used: index 10 reads bytes 40
    // to 42 as blue, green and red.
    const uint8_t* entry = palette + 4 * static_cast<size_t>(index);
    if (alpha == kOpaque) {
      d[0] = entry[0];
      d[1] = entry[1];
      d[2] = entry[2];
    } else {
      BlendPixel(d, entry[0], entry[1], entry[2], static_cast<uint32_t>(alpha));
    }
  }
}

}  // namespace

void DrawSurface(const ScreenSize& screen, Surface& source, Surface& destination, const ClipRect* clip, int32_t x,
                 int32_t y) {
  DibImage& dst = destination.dib;
  if (!HasPicture(source) || dst.empty() || dst.bits_per_pixel() != 24 || source.cells <= 0) return;

  ClipRect c = clip ? *clip : ClipRect{0, 0, dst.width - 1, dst.height - 1};
  c.x1 = std::max(c.x1, 0);
  c.y1 = std::max(c.y1, 0);
  c.x2 = std::min({c.x2, screen.width - 1, dst.width - 1});
  c.y2 = std::min({c.y2, screen.height - 1, dst.height - 1});

  source.cell = ClampedCell(source);

  const DibImage& src = source.dib;
  const bool palette_picture = src.bits_per_pixel() == 8 && src.palette_count == 256;
  if (src.bits_per_pixel() != 24 && !palette_picture) return;
  if (palette_picture && source.trans_mode == TransMode::ALPHA) return;

  const int32_t cell_width = CellWidth(source);
  const int32_t visible_width = VisibleCellWidth(source);
  const int64_t left = std::max<int64_t>(x, c.x1);
  const int64_t right = std::min<int64_t>(int64_t{x} + visible_width - 1, c.x2);
  const int64_t top = std::max<int64_t>(y, c.y1);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + src.height - 1, c.y2);
  if (left > right || top > bottom) return;

  const int32_t columns = static_cast<int32_t>(right - left + 1);
  const int32_t first_column = source.cell * cell_width + static_cast<int32_t>(left - x);
  const int32_t mask_offset = cell_width / 2;  // ALPHA: mask pixel to the right of its colour pixel
  const int32_t alpha = EffectiveAlpha(source.alpha);
  const TransparentKey key = PictureKey(source);
  const BlendRowKernels& kernels = BlendRows();
  const MaskedRow masked_row = MaskedRowFor(source.premultiplied, alpha);

  // Bottom row first: rows are stored bottom-up, so this walks memory forwards.
  for (int64_t dy = bottom; dy >= top; --dy) {
    uint8_t* d = dst.row(static_cast<int32_t>(dy)) + 3 * left;
    const uint8_t* src_row = src.row(static_cast<int32_t>(dy - y));
    if (palette_picture) {
      PaletteRow(d, src_row + first_column, columns, src.palette.data(), key, alpha);
      continue;
    }
    const uint8_t* s = src_row + 3 * static_cast<size_t>(first_column);
    switch (source.trans_mode) {
      case TransMode::ALPHA: {
        const size_t mask_bytes = 3 * static_cast<size_t>(mask_offset);
        const bool ahead = dy - kPrefetchRowsAhead >= top;
        uint8_t* d_ahead = ahead ? dst.row(static_cast<int32_t>(dy - kPrefetchRowsAhead)) + 3 * left : nullptr;
        const uint8_t* s_ahead =
            ahead ? src.row(static_cast<int32_t>(dy - kPrefetchRowsAhead - y)) + 3 * static_cast<size_t>(first_column)
                  : nullptr;
        for (int32_t done = 0; done < columns; done += kChunkPixels) {
          const int32_t n = std::min(kChunkPixels, columns - done);
          const size_t at = 3 * static_cast<size_t>(done), bytes = 3 * static_cast<size_t>(n);
          if (ahead) {
            PrefetchForRead(s_ahead + at, bytes);
            PrefetchForRead(s_ahead + mask_bytes + at, bytes);
            PrefetchForWrite(d_ahead + at, bytes);
          }
          masked_row(d + at, s + at, s + mask_bytes + at, n, static_cast<uint8_t>(alpha));
        }
        break;
      }
      case TransMode::LEFTUP:
      case TransMode::RIGHTUP:
      case TransMode::SELECT:
        KeyedRow24(d, s, columns, key, alpha);
        break;
      default:  // COPY
        if (alpha == kOpaque) kernels.copy(d, s, 3 * static_cast<size_t>(columns));
        else kernels.opacity(d, s, 3 * static_cast<size_t>(columns), static_cast<uint8_t>(alpha));
        break;
    }
  }
}
