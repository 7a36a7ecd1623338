/*
 * Portable row kernels that work byte by byte through the multiplication table, and the choice of
 * the set in use. The AVX2 kernels hand short rows and row ends to these, so a change in rounding
 * here must be matched there.
 */
#include <algorithm>
#include <cstring>

#include "gfx/mul_table.h"
#include "text/glyph_rows.h"

namespace {

void Blend(const GlyphRows& r) {
  for (int32_t row = 0; row < r.rows; ++row) {
    uint8_t* dst = r.dst + row * r.dst_stride;
    const uint8_t* a = r.cover + row * r.cover_stride;
    const uint8_t* p = r.shadow + row * r.shadow_stride;
    // c follows k modulo 48 without a division.
    for (size_t k = 0, c = 0; k < r.bytes; ++k, c = c == 47 ? 0 : c + 1) {
      if ((a[k] | p[k]) == 0) continue;
      // The neighbour's shadow darkens first, then the byte's own coverage; each step rounds down,
      // so the order matters. With d = 200, p = 128, a = 64: 99, then 74, and white ink makes 138.
      const uint32_t under = MulTableAt(MulTableAt(dst[k], 255u - p[k]), 255u - a[k]);
      const uint32_t ink = r.white ? a[k] : MulTableAt(r.colour[c], a[k]);
      dst[k] = static_cast<uint8_t>(std::min<uint32_t>(255, under + ink));
    }
  }
}

void Premultiply(const GlyphRows& r) {
  for (int32_t row = 0; row < r.rows; ++row) {
    uint8_t* dst = r.dst + row * r.dst_stride;
    const uint8_t* a = r.cover + row * r.cover_stride;
    if (r.white) {
      CopyGlyphBytes(dst, a, r.bytes);
      continue;
    }
    for (size_t k = 0, c = 0; k < r.bytes; ++k, c = c == 47 ? 0 : c + 1) dst[k] = MulTableAt(r.colour[c], a[k]);
  }
}

void Compose(uint8_t* dst, const uint8_t* mask, const uint8_t* prev, const uint8_t* colour, int32_t pixels) {
  for (int32_t x = 0; x < pixels; ++x) {
    const uint32_t a = mask[x], p = prev ? prev[x] : 0;
    if ((a | p) == 0) continue;
    uint8_t* d = dst + 3 * x;
    const uint8_t* c = colour + 3 * x;
    // c is already multiplied by the coverage, so it is added as it stands.
    for (int k = 0; k < 3; ++k)
      d[k] = static_cast<uint8_t>(std::min<uint32_t>(255, MulTableAt(MulTableAt(d[k], 255 - p), 255 - a) + c[k]));
  }
}

const GlyphRowKernels kScalar{Blend, Premultiply, Compose};

}  // namespace

const GlyphRowKernels& ScalarGlyphRowKernels() { return kScalar; }

const GlyphRowKernels& GlyphRowKernelsInUse() {
  static const GlyphRowKernels& chosen = Avx2GlyphRowKernels() ? *Avx2GlyphRowKernels() : ScalarGlyphRowKernels();
  return chosen;
}
