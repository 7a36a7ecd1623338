#pragma once
// Showing the screen surface in a window of another size: the picture is scaled as large as fits
// with its aspect ratio kept and centred, with black bars on the two spare sides.
#include <cstdint>

struct LetterboxRect {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
};

// Where a surface of surface_w x surface_h lands in a window of window_w x window_h.
LetterboxRect FitLetterbox(int32_t surface_w, int32_t surface_h, int32_t window_w, int32_t window_h);

// A window position to surface coordinates. Positions on the bars are clamped to the nearest
// edge pixel, so the engine always sees coordinates inside its surface.
void WindowToSurface(const LetterboxRect& box, int32_t surface_w, int32_t surface_h, int32_t window_x,
                     int32_t window_y, int32_t& surface_x, int32_t& surface_y);

// A surface pixel to the window position at the centre of where it is shown.
void SurfaceToWindow(const LetterboxRect& box, int32_t surface_w, int32_t surface_h, int32_t surface_x,
                     int32_t surface_y, int32_t& window_x, int32_t& window_y);
