#pragma once
// The engine's own drawing over the game's frame (menu bar, menus, dialogs): a B, G, R, A image
// with a few drawing operations. Text is drawn in one Japanese face, half-width characters
// kUiHalfWidth pixels wide and full-width ones twice that.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kUiFontHeight = 12;
constexpr int32_t kUiHalfWidth = 6;

struct UiRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool Contains(int32_t px, int32_t py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct UiImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bgra;
  void Reset(int32_t w, int32_t h);  // all transparent
  const uint8_t* PixelAt(int32_t x, int32_t y) const {
    return bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

// Colours are 0xRRGGBB.
void FillUiRect(UiImage& image, const UiRect& r, uint32_t rgb);
void FrameUiRect(UiImage& image, const UiRect& r, uint32_t rgb);
// Shift_JIS text with the top of its character cells at y, clipped to clip.
void DrawUiText(UiImage& image, int32_t x, int32_t y, const std::string& text_sjis, uint32_t rgb, const UiRect& clip);
// The width of the text in pixels: kUiHalfWidth per single-byte character, twice that per
// two-byte character.
int32_t UiTextWidth(const std::string& text_sjis);
// A check mark in the 12 x 12 square at (x, y); a small right-pointing triangle in 8 x 8.
void DrawUiCheckMark(UiImage& image, int32_t x, int32_t y, uint32_t rgb);
void DrawUiArrow(UiImage& image, int32_t x, int32_t y, uint32_t rgb);
