/*
 * Blends one row at a time in plain C++, writing each result over the destination byte it was
 * computed from. ScalarBlendRows hands the functions out as one table, and the AVX2 set also calls
 * most of them directly for what is left after its last full group. A change to a formula here
 * must therefore be made in the vector code too, or pixels near the end of a row would differ from
 * the rest.
 */
#include <algorithm>
#include <cstring>

#include "gfx/blend_rows.h"
#include "gfx/blend_rows_scalar.h"
#include "gfx/mul_table.h"

// The two weights add up to 255, so the sum needs no clamp. Each product is rounded down on its
// own: s = d = 100 with m = 128 gives 49 + 50 = 99.
void ScalarMasked(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels) {
  for (size_t i = 0; i < static_cast<size_t>(pixels) * 3; i += 3) {
    const uint32_t m = mask[i];
    for (size_t c = 0; c < 3; ++c) {
      dst[i + c] = static_cast<uint8_t>(Mul255(colour[i + c], 255 - m) + Mul255(dst[i + c], m));
    }
  }
}

void ScalarMaskedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels, uint8_t alpha) {
  for (size_t i = 0; i < static_cast<size_t>(pixels) * 3; i += 3) {
    // Mask and opacity merge into one weight first: mask 55 and alpha 128 give floor(200 * 128 /
    // 255) = 100, which leaves 155 for the destination.
    const uint32_t o = Mul255(255 - mask[i], alpha);
    for (size_t c = 0; c < 3; ++c) {
      dst[i + c] = static_cast<uint8_t>(Mul255(colour[i + c], o) + Mul255(dst[i + c], 255 - o));
    }
  }
}

void ScalarPremultiplied(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels) {
  for (size_t i = 0; i < static_cast<size_t>(pixels) * 3; i += 3) {
    const uint32_t m = mask[i];
    for (size_t c = 0; c < 3; ++c) {
      // The colour is added unscaled, so the sum can pass 255; without the min, 200 + 100 would
      // wrap to 44 in the cast.
      dst[i + c] = static_cast<uint8_t>(std::min<uint32_t>(255, colour[i + c] + Mul255(m, dst[i + c])));
    }
  }
}

void ScalarPremultipliedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels,
                                uint8_t alpha) {
  for (size_t i = 0; i < static_cast<size_t>(pixels) * 3; i += 3) {
    const uint32_t m = mask[i];
    for (size_t c = 0; c < 3; ++c) {
      dst[i + c] = static_cast<uint8_t>(std::min<uint32_t>(255, Mul255(m, dst[i + c]) + Mul255(alpha, colour[i + c])));
    }
  }
}

void ScalarOpacity(uint8_t* dst, const uint8_t* src, size_t bytes, uint8_t alpha) {
  const uint32_t inverse = 255u - alpha;
  for (size_t i = 0; i < bytes; ++i) {
    dst[i] = static_cast<uint8_t>(Mul255(src[i], alpha) + Mul255(dst[i], inverse));
  }
}

void ScalarTint(uint8_t* dst, int32_t pixels, uint8_t blue, uint8_t green, uint8_t red) {
  for (size_t i = 0; i < static_cast<size_t>(pixels) * 3; i += 3) {
    dst[i] = static_cast<uint8_t>(Mul255(blue, dst[i]));
    dst[i + 1] = static_cast<uint8_t>(Mul255(green, dst[i + 1]));
    dst[i + 2] = static_cast<uint8_t>(Mul255(red, dst[i + 2]));
  }
}

void ScalarCopy(uint8_t* dst, const uint8_t* src, size_t bytes) {
  if (bytes > 0) std::memmove(dst, src, bytes);
}

const BlendRowKernels& ScalarBlendRows() {
  // The order must follow the fields of BlendRowKernels: several entries share a signature, so a
  // swap would still compile.
  static const BlendRowKernels kernels{ScalarMasked, ScalarMaskedOpacity, ScalarPremultiplied, ScalarPremultipliedOpacity,
                                       ScalarOpacity, ScalarTint,          ScalarCopy};
  return kernels;
}
