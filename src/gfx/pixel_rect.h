#pragma once
// Rectangles of screen pixels with inclusive corners, and the dirty rectangle of the scene.
#include <algorithm>
#include <climits>
#include <cstdint>

// x1 <= x <= x2, y1 <= y <= y2. A rectangle with x2 < x1 or y2 < y1 holds no pixel.
struct PixelRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

inline bool IsEmptyRect(const PixelRect& r) { return r.x2 < r.x1 || r.y2 < r.y1; }
inline int32_t RectWidth(const PixelRect& r) { return r.x2 - r.x1 + 1; }
inline int32_t RectHeight(const PixelRect& r) { return r.y2 - r.y1 + 1; }
inline bool operator==(const PixelRect& a, const PixelRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// A rectangle from 64-bit corners, held to the 32-bit range (far corners stay far).
inline PixelRect ClampedRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return PixelRect{held(x1), held(y1), held(x2), held(y2)};
}

// The whole of a width x height picture.
inline PixelRect FullRect(int32_t width, int32_t height) { return PixelRect{0, 0, width - 1, height - 1}; }

inline PixelRect IntersectRects(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// The smallest rectangle holding both (neither may be empty).
inline PixelRect UniteRects(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

// The area of the screen that must be composed again. Emptiness is its own state, so a dirty
// rectangle that is exactly the pixel (0, 0) is still a dirty pixel.
struct DirtyRect {
  bool empty = true;
  PixelRect rect;
};
