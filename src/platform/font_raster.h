#pragma once
// Text drawn with an installed font, as a coverage map (0 = background, 255 = ink). The font is
// named and sized the way the original platform's font call takes it: a face name (Shift_JIS;
// the closest installed face is used, Japanese faces preferred when it is not installed), the
// character cell height and the average (half-width) character width in pixels, and a weight
// from 0 to 1000 (600 and above draw bold).
#include <cstdint>
#include <string>
#include <vector>

struct FontRequest {
  std::string face_sjis;
  int32_t height = 16;
  int32_t width = 8;
  int32_t weight = 0;
};

struct CoverageMap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width * height, top row first
  void Reset(int32_t w, int32_t h) {
    width = w;
    height = h;
    coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
};

// Draws the Shift_JIS text on one line with the top-left of the first character cell at (x, y),
// clipped to the map; ink adds up to 255. False when no font could be opened.
bool DrawTextCoverage(const FontRequest& font, const std::string& text_sjis, int32_t x, int32_t y, CoverageMap& target);
