/*
 * Mixes a new and an old row by alpha into every second byte of the output, leaving the bytes of
 * the other parity as they were. CrossfadeRow picks the kernel on its first call and keeps it; the
 * scalar loop also finishes the tail of the AVX2 one, so both must round alike.
 */
#include "gfx/crossfade_rows.h"

#include "gfx/mul_table.h"

void CrossfadeRowScalar(uint8_t* out, const uint8_t* new_bytes, const uint8_t* old_bytes, size_t bytes,
                        int32_t parity, uint8_t alpha) {
  // The weights sum to 255 and both products round down, so the sum fits a byte. With alpha 128,
  // new 200 and old 100 give 100 + 49 = 149.
  const uint8_t* to_new = &kMulTable[static_cast<size_t>(alpha) << 8];
  const uint8_t* to_old = &kMulTable[static_cast<size_t>(255 - alpha) << 8];
  for (size_t i = static_cast<size_t>(parity & 1); i < bytes; i += 2)
    out[i] = static_cast<uint8_t>(to_new[new_bytes[i]] + to_old[old_bytes[i]]);
}

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// 32 bytes a step, seen as 16 little-endian 16-bit words: the bytes of the wanted parity are the
// low bytes (parity 0) or the high bytes (parity 1) of the words. T(i, j) is the high half of
// (i * j + 1) * 257, which equals floor(i * j / 255) for 8-bit i and j.
__attribute__((target("avx2"))) void Avx2Crossfade(uint8_t* out, const uint8_t* new_bytes, const uint8_t* old_bytes,
                                                   size_t bytes, int32_t parity, uint8_t alpha) {
  const __m256i low_bytes = _mm256_set1_epi16(0x00FF);
  const __m256i a = _mm256_set1_epi16(alpha);
  const __m256i b = _mm256_set1_epi16(static_cast<int16_t>(255 - alpha));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i m257 = _mm256_set1_epi16(257);
  const bool high = (parity & 1) != 0;
  // Selects the output bytes of the other parity, which are merged back before each store.
  const __m256i keep = high ? low_bytes : _mm256_slli_epi16(low_bytes, 8);
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(new_bytes + i));
    __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(old_bytes + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
    if (high) {
      n = _mm256_srli_epi16(n, 8);
      o = _mm256_srli_epi16(o, 8);
    } else {
      n = _mm256_and_si256(n, low_bytes);
      o = _mm256_and_si256(o, low_bytes);
    }
    // The largest value, 255 * 255 + 1 = 65026, still fits an unsigned 16-bit word, hence the
    // unsigned high multiply.
    const __m256i tn = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(n, a), one), m257);
    const __m256i to = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(o, b), one), m257);
    __m256i r = _mm256_add_epi16(tn, to);
    if (high) r = _mm256_slli_epi16(r, 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_and_si256(d, keep), r));
  }
  // i is a multiple of 32 and so even, which lets the tail use the same parity.
  if (i < bytes) CrossfadeRowScalar(out + i, new_bytes + i, old_bytes + i, bytes - i, parity, alpha);
}

}  // namespace

// Null when the CPU lacks AVX2, since running the kernel there would be an illegal instruction.
CrossfadeRowKernel CrossfadeRowAvx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported ? &Avx2Crossfade : nullptr;
}

#else

CrossfadeRowKernel CrossfadeRowAvx2() { return nullptr; }

#endif

CrossfadeRowKernel CrossfadeRow() {
  static const CrossfadeRowKernel chosen = CrossfadeRowAvx2() ? CrossfadeRowAvx2() : &CrossfadeRowScalar;
  return chosen;
}
