// AVX2 row blenders. Each step handles 16 pixels (48 bytes) as three 16-byte chunks widened to
// 16-bit lanes; T(i, j) is computed as the high half of (i * j + 1) * 257, which equals
// floor(i * j / 255) for all 8-bit i and j. The mask byte of each pixel is spread over the
// pixel's three bytes with a byte shuffle. The last pixels of a row go to the scalar blenders,
// except in the plain masked blend, where they are one padded group.
#include "gfx/blend_rows.h"
#include "gfx/blend_rows_scalar.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#define MORVANE_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int32_t kGroupPixels = 16;

// Chunk q of a group covers bytes 16q .. 16q + 15; the mask bytes it needs (the first byte of
// each pixel touched) lie within the 16 bytes starting at kMaskLoadOffset[q].
constexpr int kMaskLoadOffset[3] = {0, 15, 30};

struct MaskShuffle {
  alignas(16) uint8_t lanes[3][16];
};

constexpr MaskShuffle BuildMaskShuffle() {
  MaskShuffle shuffle{};
  for (int q = 0; q < 3; ++q) {
    for (int i = 0; i < 16; ++i) {
      const int byte = 16 * q + i;
      shuffle.lanes[q][i] = static_cast<uint8_t>(byte / 3 * 3 - kMaskLoadOffset[q]);
    }
  }
  return shuffle;
}

constexpr MaskShuffle kMaskShuffle = BuildMaskShuffle();

MORVANE_AVX2 inline __m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

MORVANE_AVX2 inline void NarrowStore(uint8_t* p, __m256i v) {
  const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), packed);
}

// floor(a * b / 255) per 16-bit lane, for lanes holding 0..255.
MORVANE_AVX2 inline __m256i Mul255x16(__m256i a, __m256i b) {
  const __m256i product = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(product, _mm256_set1_epi16(257));
}

// The mask byte of each byte of chunk q of the group whose mask pixels start at mask_group.
MORVANE_AVX2 inline __m128i MaskBytes(const uint8_t* mask_group, int q) {
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask_group + kMaskLoadOffset[q]));
  const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(kMaskShuffle.lanes[q]));
  return _mm_shuffle_epi8(raw, pattern);
}

MORVANE_AVX2 inline __m256i WidenMask(const uint8_t* mask_group, int q) {
  return _mm256_cvtepu8_epi16(MaskBytes(mask_group, q));
}

// The mask bytes of a whole group, to find groups that are wholly opaque (all 0) or wholly
// clear (all 255): there the formulas reduce to a copy of the colour or to no change.
struct GroupMask {
  __m128i chunk[3];
  MORVANE_AVX2 explicit GroupMask(const uint8_t* mask_group)
      : chunk{MaskBytes(mask_group, 0), MaskBytes(mask_group, 1), MaskBytes(mask_group, 2)} {}
  MORVANE_AVX2 bool AllZero() const {
    const __m128i any = _mm_or_si128(_mm_or_si128(chunk[0], chunk[1]), chunk[2]);
    return _mm_testz_si128(any, any);
  }
  MORVANE_AVX2 bool All255() const {
    const __m128i all = _mm_and_si128(_mm_and_si128(chunk[0], chunk[1]), chunk[2]);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) == 0xFFFF;
  }
  MORVANE_AVX2 __m256i Widened(int q) const { return _mm256_cvtepu8_epi16(chunk[q]); }
};

MORVANE_AVX2 inline void CopyGroup(uint8_t* dst, const uint8_t* src) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), a);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), b);
}

// Raw tests on the 48 mask bytes of a group, before any shuffle: when every byte is 0 (or 255),
// so are the mask bytes the formulas read. Masks whose other bytes differ take the full path.
MORVANE_AVX2 inline bool RawAllZero(const uint8_t* mask_group) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask_group));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask_group + 32));
  const __m128i any = _mm_or_si128(_mm_or_si128(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1)), b);
  return _mm_testz_si128(any, any);
}

MORVANE_AVX2 inline bool RawAll255(const uint8_t* mask_group) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask_group));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask_group + 32));
  const __m128i all = _mm_and_si128(_mm_and_si128(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1)), b);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) == 0xFFFF;
}

MORVANE_AVX2 inline void MaskedGroup(uint8_t* dst, const uint8_t* colour, const uint8_t* mask) {
  if (RawAllZero(mask)) {
    CopyGroup(dst, colour);
    return;
  }
  if (RawAll255(mask)) return;
  const GroupMask group(mask);
  if (group.AllZero()) {
    CopyGroup(dst, colour);
    return;
  }
  if (group.All255()) return;
  const __m256i k255 = _mm256_set1_epi16(255);
  for (int q = 0; q < 3; ++q) {
    const size_t at = 16 * static_cast<size_t>(q);
    const __m256i m = group.Widened(q);
    const __m256i s = Widen(colour + at);
    const __m256i d = Widen(dst + at);
    NarrowStore(dst + at, _mm256_add_epi16(Mul255x16(s, _mm256_sub_epi16(k255, m)), Mul255x16(d, m)));
  }
}

MORVANE_AVX2 void Avx2Masked(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels) {
  int32_t done = 0;
  for (; done + kGroupPixels <= pixels; done += kGroupPixels) {
    const size_t base = static_cast<size_t>(done) * 3;
    MaskedGroup(dst + base, colour + base, mask + base);
  }
  if (done == pixels) return;
  // The last pixels of the row as one padded group: the padding is computed and thrown away.
  const size_t rest = static_cast<size_t>(pixels - done) * 3;
  const size_t base = static_cast<size_t>(done) * 3;
  alignas(32) uint8_t d[48] = {}, c[48] = {}, m[48] = {};
  std::memcpy(d, dst + base, rest);
  std::memcpy(c, colour + base, rest);
  std::memcpy(m, mask + base, rest);
  MaskedGroup(d, c, m);
  std::memcpy(dst + base, d, rest);
}

MORVANE_AVX2 void Avx2MaskedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels,
                                    uint8_t alpha) {
  const __m256i k255 = _mm256_set1_epi16(255);
  const __m256i a = _mm256_set1_epi16(alpha);
  int32_t done = 0;
  for (; done + kGroupPixels <= pixels; done += kGroupPixels) {
    const size_t base = static_cast<size_t>(done) * 3;
    const GroupMask group(mask + base);
    if (group.All255()) continue;  // o = 0 everywhere
    for (int q = 0; q < 3; ++q) {
      const size_t at = base + 16 * static_cast<size_t>(q);
      const __m256i o = Mul255x16(_mm256_sub_epi16(k255, group.Widened(q)), a);
      const __m256i s = Widen(colour + at);
      const __m256i d = Widen(dst + at);
      NarrowStore(dst + at, _mm256_add_epi16(Mul255x16(s, o), Mul255x16(d, _mm256_sub_epi16(k255, o))));
    }
  }
  const size_t rest = static_cast<size_t>(done) * 3;
  ScalarMaskedOpacity(dst + rest, colour + rest, mask + rest, pixels - done, alpha);
}

// Sums above 255 are cut to 255 by the unsigned saturation of the final pack.
MORVANE_AVX2 void Avx2Premultiplied(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels) {
  int32_t done = 0;
  for (; done + kGroupPixels <= pixels; done += kGroupPixels) {
    const size_t base = static_cast<size_t>(done) * 3;
    const GroupMask group(mask + base);
    if (group.AllZero()) {
      CopyGroup(dst + base, colour + base);
      continue;
    }
    for (int q = 0; q < 3; ++q) {
      const size_t at = base + 16 * static_cast<size_t>(q);
      const __m256i m = group.Widened(q);
      const __m256i s = Widen(colour + at);
      const __m256i d = Widen(dst + at);
      NarrowStore(dst + at, _mm256_add_epi16(s, Mul255x16(m, d)));
    }
  }
  const size_t rest = static_cast<size_t>(done) * 3;
  ScalarPremultiplied(dst + rest, colour + rest, mask + rest, pixels - done);
}

MORVANE_AVX2 void Avx2PremultipliedOpacity(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels,
                                           uint8_t alpha) {
  const __m256i a = _mm256_set1_epi16(alpha);
  int32_t done = 0;
  for (; done + kGroupPixels <= pixels; done += kGroupPixels) {
    const size_t base = static_cast<size_t>(done) * 3;
    for (int q = 0; q < 3; ++q) {
      const size_t at = base + 16 * static_cast<size_t>(q);
      const __m256i m = WidenMask(mask + base, q);
      const __m256i s = Widen(colour + at);
      const __m256i d = Widen(dst + at);
      NarrowStore(dst + at, _mm256_add_epi16(Mul255x16(m, d), Mul255x16(a, s)));
    }
  }
  const size_t rest = static_cast<size_t>(done) * 3;
  ScalarPremultipliedOpacity(dst + rest, colour + rest, mask + rest, pixels - done, alpha);
}

MORVANE_AVX2 void Avx2Opacity(uint8_t* dst, const uint8_t* src, size_t bytes, uint8_t alpha) {
  const __m256i a = _mm256_set1_epi16(alpha);
  const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(255 - alpha));
  size_t done = 0;
  for (; done + 16 <= bytes; done += 16) {
    const __m256i s = Widen(src + done);
    const __m256i d = Widen(dst + done);
    NarrowStore(dst + done, _mm256_add_epi16(Mul255x16(s, a), Mul255x16(d, inverse)));
  }
  ScalarOpacity(dst + done, src + done, bytes - done, alpha);
}

MORVANE_AVX2 void Avx2Tint(uint8_t* dst, int32_t pixels, uint8_t blue, uint8_t green, uint8_t red) {
  alignas(32) int16_t lanes[3][16];
  const uint8_t components[3] = {blue, green, red};
  for (int q = 0; q < 3; ++q) {
    for (int i = 0; i < 16; ++i) lanes[q][i] = components[(16 * q + i) % 3];
  }
  __m256i factor[3];
  for (int q = 0; q < 3; ++q) factor[q] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes[q]));

  int32_t done = 0;
  for (; done + kGroupPixels <= pixels; done += kGroupPixels) {
    const size_t base = static_cast<size_t>(done) * 3;
    for (int q = 0; q < 3; ++q) {
      const size_t at = base + 16 * static_cast<size_t>(q);
      NarrowStore(dst + at, Mul255x16(factor[q], Widen(dst + at)));
    }
  }
  ScalarTint(dst + static_cast<size_t>(done) * 3, pixels - done, blue, green, red);
}

// Plain 32-byte moves: steadier than the C library's copy on rows of a few kilobytes.
MORVANE_AVX2 void Avx2Copy(uint8_t* dst, const uint8_t* src, size_t bytes) {
  if (dst < src + bytes && src < dst + bytes) {
    ScalarCopy(dst, src, bytes);  // overlapping: the library copy handles the direction
    return;
  }
  size_t done = 0;
  for (; done + 32 <= bytes; done += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + done),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + done)));
  }
  ScalarCopy(dst + done, src + done, bytes - done);
}

}  // namespace

const BlendRowKernels* Avx2BlendRows() {
  static const BlendRowKernels kernels{Avx2Masked,  Avx2MaskedOpacity, Avx2Premultiplied, Avx2PremultipliedOpacity,
                                       Avx2Opacity, Avx2Tint,          Avx2Copy};
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &kernels : nullptr;
}

#else

const BlendRowKernels* Avx2BlendRows() { return nullptr; }

#endif

const BlendRowKernels& BlendRows() {
  static const BlendRowKernels& chosen = Avx2BlendRows() ? *Avx2BlendRows() : ScalarBlendRows();
  return chosen;
}
