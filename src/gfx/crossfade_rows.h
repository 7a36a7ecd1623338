#pragma once
// The crossfade's row kernel: over `bytes` bytes from the given pointers, every byte whose offset
// has the given parity (0: offsets 0, 2, 4 ...; 1: offsets 1, 3 ...) becomes
// T(alpha, new) + T(255 - alpha, old); the bytes of the other parity keep their value.
//
// A portable version and an AVX2 one give identical results; CrossfadeRow is the fastest the
// processor has.
#include <cstddef>
#include <cstdint>

using CrossfadeRowKernel = void (*)(uint8_t* out, const uint8_t* new_bytes, const uint8_t* old_bytes, size_t bytes,
                                    int32_t parity, uint8_t alpha);

void CrossfadeRowScalar(uint8_t* out, const uint8_t* new_bytes, const uint8_t* old_bytes, size_t bytes,
                        int32_t parity, uint8_t alpha);
// nullptr when the processor (or the build target) has no AVX2.
CrossfadeRowKernel CrossfadeRowAvx2();
CrossfadeRowKernel CrossfadeRow();
