#include "platform/letterbox.h"

#include <algorithm>

namespace {

// floor(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Both directions map pixel centres, so that a round trip lands on the same pixel whenever the
// picture is not shrunk.
int32_t MapAxis(int32_t window_pos, int32_t box_pos, int32_t box_size, int32_t surface_size) {
  if (surface_size <= 0 || box_size <= 0) return 0;
  int64_t centre_twice = 2 * (static_cast<int64_t>(window_pos) - box_pos) + 1;
  int64_t mapped = FloorDiv(centre_twice * surface_size, 2 * static_cast<int64_t>(box_size));
  return static_cast<int32_t>(std::clamp<int64_t>(mapped, 0, surface_size - 1));
}

int32_t UnmapAxis(int32_t surface_pos, int32_t box_pos, int32_t box_size, int32_t surface_size) {
  if (surface_size <= 0) return box_pos;
  int64_t centre = (static_cast<int64_t>(surface_pos) * 2 + 1) * box_size / (2 * static_cast<int64_t>(surface_size));
  return static_cast<int32_t>(box_pos + centre);
}

}  // namespace

LetterboxRect FitLetterbox(int32_t surface_w, int32_t surface_h, int32_t window_w, int32_t window_h) {
  LetterboxRect box;
  if (surface_w <= 0 || surface_h <= 0 || window_w <= 0 || window_h <= 0) {
    box.width = std::max(window_w, 0);
    box.height = std::max(window_h, 0);
    return box;
  }
  // Compare the aspect ratios exactly: window_w / window_h against surface_w / surface_h.
  int64_t wide = static_cast<int64_t>(window_w) * surface_h;
  int64_t tall = static_cast<int64_t>(window_h) * surface_w;
  if (wide >= tall) {  // the window is wider than the picture: bars left and right
    box.height = window_h;
    box.width = static_cast<int32_t>(tall / surface_h);
  } else {  // taller: bars above and below
    box.width = window_w;
    box.height = static_cast<int32_t>(wide / surface_w);
  }
  box.x = (window_w - box.width) / 2;
  box.y = (window_h - box.height) / 2;
  return box;
}

void WindowToSurface(const LetterboxRect& box, int32_t surface_w, int32_t surface_h, int32_t window_x,
                     int32_t window_y, int32_t& surface_x, int32_t& surface_y) {
  surface_x = MapAxis(window_x, box.x, box.width, surface_w);
  surface_y = MapAxis(window_y, box.y, box.height, surface_h);
}

void SurfaceToWindow(const LetterboxRect& box, int32_t surface_w, int32_t surface_h, int32_t surface_x,
                     int32_t surface_y, int32_t& window_x, int32_t& window_y) {
  window_x = UnmapAxis(surface_x, box.x, box.width, surface_w);
  window_y = UnmapAxis(surface_y, box.y, box.height, surface_h);
}
