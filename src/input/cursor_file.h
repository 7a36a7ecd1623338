#pragma once
// Mouse-pointer files: a .cur (or .ico) file, or an animated .ani file whose first frame is
// used. The parser is bounded: pictures up to 256 x 256, and it never reads outside its input.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kMaxCursorSide = 256;

struct CursorPicture {
  int32_t width = 0, height = 0;
  int32_t hot_x = 0, hot_y = 0;
  std::vector<uint8_t> bgra;  // rows top-down, B, G, R, A (A 0 = transparent)
};

// The first picture of the file: uncompressed 1, 4, 8, 24 or 32-bit images with their
// transparency mask (32-bit images use their alpha when it is not all zero). False for anything
// else: a broken file, a picture larger than 256 x 256, a compressed image.
bool ParseCursorFile(const uint8_t* data, size_t size, CursorPicture& out);
