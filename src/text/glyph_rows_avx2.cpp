// AVX2 glyph row kernels: 16 bytes a chunk, widened to 16-bit lanes, where T(i, j) is the high
// half of (i * j + 1) * 257 (equal to floor(i * j / 255) for all 8-bit i and j). A row's last
// bytes are the 16 that end it, with the bytes done before kept; rows under 16 bytes go to the
// scalar kernels.
#include <cstring>

#include "text/glyph_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define MORVANE_AVX2 __attribute__((target("avx2")))

namespace {

MORVANE_AVX2 inline __m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

MORVANE_AVX2 inline __m128i Narrow(__m256i v) {
  return _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

MORVANE_AVX2 inline __m256i Mul255x16(__m256i a, __m256i b) {
  const __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(product, _mm256_set1_epi16(257));
}

// The blend of the 16 bytes at k, of which the first `keep` are left as they are.
template <bool kWhite>
MORVANE_AVX2 inline void BlendChunk(uint8_t* dst, const uint8_t* a, const uint8_t* p, const uint8_t* colour, size_t k,
                                    int keep) {
  const __m128i ak = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
  const __m128i pk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
  const __m128i any = _mm_or_si128(ak, pk);
  if (_mm_testz_si128(any, any)) return;  // no ink and no shadow here
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i cover = _mm256_cvtepu8_epi16(ak);
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
  const __m256i shaded = Mul255x16(_mm256_cvtepu8_epi16(old), _mm256_sub_epi16(full, _mm256_cvtepu8_epi16(pk)));
  const __m256i under = Mul255x16(shaded, _mm256_sub_epi16(full, cover));
  const __m256i ink = kWhite ? cover : Mul255x16(Widen(colour + k % 48), cover);
  __m128i result = Narrow(_mm256_add_epi16(under, ink));  // the sum never passes 255
  if (keep) {
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    result = _mm_blendv_epi8(result, old, _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(keep)), lanes));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), result);
}

template <bool kWhite>
MORVANE_AVX2 void BlendRowsOf(const GlyphRows& r) {
  const size_t bytes = r.bytes;
  for (int32_t row = 0; row < r.rows; ++row) {
    uint8_t* dst = r.dst + row * r.dst_stride;
    const uint8_t* a = r.cover + row * r.cover_stride;
    const uint8_t* p = r.shadow + row * r.shadow_stride;
    size_t k = 0;
    for (; k + 32 <= bytes; k += 32) {
      // A pair of chunks without ink or shadow is passed over whole.
      const __m256i any = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k)),
                                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k)));
      if (_mm256_testz_si256(any, any)) continue;
      BlendChunk<kWhite>(dst, a, p, r.colour, k, 0);
      BlendChunk<kWhite>(dst, a, p, r.colour, k + 16, 0);
    }
    for (; k + 16 <= bytes; k += 16) BlendChunk<kWhite>(dst, a, p, r.colour, k, 0);
    if (k < bytes) BlendChunk<kWhite>(dst, a, p, r.colour, bytes - 16, static_cast<int>(k - (bytes - 16)));
  }
}

MORVANE_AVX2 void Blend(const GlyphRows& r) {
  if (r.bytes < 16) {
    ScalarGlyphRowKernels().blend(r);
    return;
  }
  if (r.white) BlendRowsOf<true>(r);
  else BlendRowsOf<false>(r);
}

MORVANE_AVX2 void Premultiply(const GlyphRows& r) {
  if (r.bytes < 16 || r.white) {
    ScalarGlyphRowKernels().premultiply(r);
    return;
  }
  const size_t bytes = r.bytes;
  for (int32_t row = 0; row < r.rows; ++row) {
    uint8_t* dst = r.dst + row * r.dst_stride;
    const uint8_t* a = r.cover + row * r.cover_stride;
    size_t k = 0;
    for (; k + 16 <= bytes; k += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), Narrow(Mul255x16(Widen(r.colour + k % 48), Widen(a + k))));
    // The 16 bytes that end the row; the ones computed twice come out the same.
    if (k < bytes) {
      const size_t t = bytes - 16;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + t), Narrow(Mul255x16(Widen(r.colour + t % 48), Widen(a + t))));
    }
  }
}

// Chunk q of a group of 16 pixels covers bytes 16q ... 16q + 15; the mask bytes it needs (one
// a pixel) lie within the 16 bytes starting at pixel kSpreadFrom[q].
constexpr int kSpreadFrom[3] = {0, 5, 10};

struct Spread {
  alignas(16) uint8_t lanes[3][16];
};

constexpr Spread BuildSpread() {
  Spread spread{};
  for (int q = 0; q < 3; ++q)
    for (int i = 0; i < 16; ++i) spread.lanes[q][i] = static_cast<uint8_t>((16 * q + i) / 3 - kSpreadFrom[q]);
  return spread;
}

constexpr Spread kSpread = BuildSpread();

MORVANE_AVX2 inline __m256i SpreadMask(const uint8_t* mask, int q) {
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + kSpreadFrom[q]));
  return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(raw, _mm_load_si128(reinterpret_cast<const __m128i*>(kSpread.lanes[q]))));
}

MORVANE_AVX2 void Compose(uint8_t* dst, const uint8_t* mask, const uint8_t* prev, const uint8_t* colour,
                          int32_t pixels) {
  const __m256i full = _mm256_set1_epi16(255);
  int32_t x = 0;
  // Groups of 16 pixels; the spreading loads reach 10 pixels past a group, so the last ones go
  // to the scalar kernel.
  for (; x + 26 <= pixels; x += 16) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + x));
    const __m128i any = prev ? _mm_or_si128(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + x))) : m;
    if (_mm_testz_si128(any, any)) continue;
    for (int q = 0; q < 3; ++q) {
      uint8_t* d = dst + 3 * x + 16 * q;
      const __m256i cover = SpreadMask(mask + x, q);
      __m256i under = Widen(d);
      if (prev) under = Mul255x16(under, _mm256_sub_epi16(full, SpreadMask(prev + x, q)));
      under = Mul255x16(under, _mm256_sub_epi16(full, cover));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Narrow(_mm256_add_epi16(under, Widen(colour + 3 * x + 16 * q))));
    }
  }
  if (x < pixels) ScalarGlyphRowKernels().compose(dst + 3 * x, mask + x, prev ? prev + x : nullptr, colour + 3 * x, pixels - x);
}

const GlyphRowKernels kAvx2{Blend, Premultiply, Compose};

}  // namespace

const GlyphRowKernels* Avx2GlyphRowKernels() { return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr; }

#else

const GlyphRowKernels* Avx2GlyphRowKernels() { return nullptr; }

#endif
