#pragma once
// The blend multiplication T(i, j) = floor(i * j / 255) for 8-bit i and j. Every blend formula of
// the engine is built from it, so results are exact integers and reproducible bit for bit.
#include <array>
#include <cstdint>

using MulTable = std::array<uint8_t, 65536>;

// Entry [i * 256 + j] = floor(i * j / 255). Computed at compile time, so it is ready before
// anything is drawn and is never written.
extern const MulTable kMulTable;

inline uint8_t MulTableAt(uint32_t i, uint32_t j) { return kMulTable[(i << 8) | j]; }

// The same value without a table look-up: for 0 <= i, j <= 255,
// floor(i * j / 255) == ((i * j + 1) * 257) >> 16. In 16-bit lanes this is one multiply, one add
// and one high-half multiply, which is what the vector blenders use.
constexpr uint32_t Mul255(uint32_t i, uint32_t j) { return ((i * j + 1) * 257) >> 16; }
