#pragma once
// Row blenders of the plain blit and the tint, over 24-bit pixels (blue, green, red). `mask`
// points at the mask pixel that belongs to the first colour pixel; only its first byte (blue) is
// read, and the mask pixels follow each other like the colour pixels. With T(i, j) =
// floor(i * j / 255), s the source byte, d the destination byte, m the mask byte and a the
// opacity, each blender writes per byte:
//
//   masked                   T(s, 255 - m) + T(d, m)
//   masked_opacity           o = T(255 - m, a); T(s, o) + T(d, 255 - o)
//   premultiplied            min(255, s + T(m, d))
//   premultiplied_opacity    min(255, T(m, d) + T(a, s))
//   opacity (any bytes)      T(s, a) + T(d, 255 - a)
//   tint                     T(colour component, d)
//   copy (any bytes)         s (the ranges may overlap)
//
// Two sets exist with identical results: a portable scalar one and an AVX2 one used when the
// processor has it.
#include <cstddef>
#include <cstdint>

struct BlendRowKernels {
  void (*masked)(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels);
  void (*masked_opacity)(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels, uint8_t alpha);
  void (*premultiplied)(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels);
  void (*premultiplied_opacity)(uint8_t* dst, const uint8_t* colour, const uint8_t* mask, int32_t pixels,
                                uint8_t alpha);
  void (*opacity)(uint8_t* dst, const uint8_t* src, size_t bytes, uint8_t alpha);
  void (*tint)(uint8_t* dst, int32_t pixels, uint8_t blue, uint8_t green, uint8_t red);
  void (*copy)(uint8_t* dst, const uint8_t* src, size_t bytes);
};

const BlendRowKernels& ScalarBlendRows();
// nullptr when the processor (or the build target) has no AVX2.
const BlendRowKernels* Avx2BlendRows();
// The fastest set available, chosen once.
const BlendRowKernels& BlendRows();
