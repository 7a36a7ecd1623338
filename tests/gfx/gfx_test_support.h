#pragma once
// Small helpers for the graphics tests: building pictures pixel by pixel and reading them back.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <algorithm>
#include <random>
#include <vector>

#include "gfx/surface.h"

struct Bgr {
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  bool operator==(const Bgr&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Bgr& p) {
  return os << "(b" << int{p.b} << " g" << int{p.g} << " r" << int{p.r} << ")";
}

inline Surface MakeSurface(int32_t width, int32_t height, int32_t bits_per_pixel = 24) {
  Surface s;
  EXPECT_TRUE(CreateSurface(s, width, height, bits_per_pixel));
  return s;
}

inline void SetPixel(Surface& s, int32_t x, int32_t y, Bgr p) {
  uint8_t* q = s.dib.row(y) + 3 * x;
  q[0] = p.b;
  q[1] = p.g;
  q[2] = p.r;
}

inline Bgr GetPixel(const Surface& s, int32_t x, int32_t y) {
  const uint8_t* q = s.dib.row(y) + 3 * x;
  return {q[0], q[1], q[2]};
}

inline void FillAll(Surface& s, Bgr p) {
  for (int32_t y = 0; y < s.dib.height; ++y)
    for (int32_t x = 0; x < s.dib.width; ++x) SetPixel(s, x, y, p);
}

// Random bytes everywhere, row padding included.
inline void FillRandom(Surface& s, std::mt19937& rng) {
  for (uint8_t& b : s.dib.bits) b = static_cast<uint8_t>(rng());
}

// Index of the first byte that differs (or the shorter size), -1 when equal: a readable failure
// message for whole-picture comparisons.
template <class A, class B>
long FirstDifference(const A& a, const B& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}
