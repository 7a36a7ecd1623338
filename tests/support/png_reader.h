#pragma once
// Reading a PNG file back in the tests: its size and its pixels as RGB bytes, top row first.
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;  // 3 for an RGB file
  std::vector<uint8_t> rgb;  // width * height * 3, top row first
  // {r, g, b} of (x, y).
  std::vector<uint8_t> At(int32_t x, int32_t y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False when the file is missing or not a PNG.
bool ReadPngFile(const std::string& host_path, RgbImage& out);
