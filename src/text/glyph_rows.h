#pragma once
// Row kernels of the glyph blend. Each works on `rows` rows of `bytes` bytes, a pixel's
// coverage spread over its three bytes; with T(i, j) = floor(i * j / 255):
//   blend        d = min(255, T(T(d, 255 - p), 255 - a) + T(c, a))
//   premultiply  d = T(c, a)
// a is the byte's coverage, p the coverage of the pixel before it (whose shadow falls here, 0
// for none), c the colour byte, taken from a 64-byte pattern of blue, green, red repeated: row
// byte k takes pattern byte k modulo 48 (rows start at a pixel's blue byte; the pattern runs
// on past 48 so that 16 bytes can be read from any of its first 48 offsets). With `white` the
// colour is 255 in every byte and T(c, a) is a.
//
// Two sets exist with identical results: a portable scalar one and an AVX2 one used when the
// processor has it.
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr size_t kColourPatternBytes = 64;

struct GlyphRows {
  uint8_t* dst;           // first row
  ptrdiff_t dst_stride;   // from one row to the next (negative for bottom-up pictures)
  const uint8_t* cover;   // coverage of the first row
  ptrdiff_t cover_stride;   // from one row of cover to the next
  const uint8_t* shadow;    // coverage of the pixel before, first row (blend only)
  ptrdiff_t shadow_stride;  // from one row of shadow to the next (0: the same row every time)
  const uint8_t* colour;  // the pattern
  bool white;
  size_t bytes;
  int32_t rows;
};

struct GlyphRowKernels {
  void (*blend)(const GlyphRows& r);
  void (*premultiply)(const GlyphRows& r);
  // The TextLayer over a row of 24-bit pixels: for each pixel with coverage a (mask, one byte a
  // pixel) and its colour-layer bytes L, every byte becomes min(255, T(T(d, 255 - p), 255 - a) +
  // L), p being the coverage of the pixel before (prev, or 0 for every pixel when null). L is
  // the premultiplied colour T(colour, a), so 0 wherever a is.
  void (*compose)(uint8_t* dst, const uint8_t* mask, const uint8_t* prev, const uint8_t* colour, int32_t pixels);
};

// Copies n bytes in 16-byte pieces (the last piece ends at n and may overlap the one before),
// which suits the short rows of glyphs better than a library call.
inline void CopyGlyphBytes(uint8_t* dst, const uint8_t* src, size_t n) {
  if (n < 16) {
    std::memcpy(dst, src, n);
    return;
  }
  size_t k = 0;
  for (; k + 16 <= n; k += 16) std::memcpy(dst + k, src + k, 16);
  if (k < n) std::memcpy(dst + n - 16, src + n - 16, 16);
}

const GlyphRowKernels& ScalarGlyphRowKernels();
// nullptr when the processor (or the build target) has no AVX2.
const GlyphRowKernels* Avx2GlyphRowKernels();
// The fastest set available, chosen once.
const GlyphRowKernels& GlyphRowKernelsInUse();
