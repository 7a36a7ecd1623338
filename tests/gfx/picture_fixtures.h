#pragma once
// Small picture files made in the tests: BMP through the engine's codec, PNG and JPEG through
// the image libraries' encoders. Pixels are given top row first.
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A 24-bit BMP file of w x h pixels (alpha ignored).
std::string MakeBmpFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels);
// An 8-bit BMP file: indices top row first, palette entries as Rgba.
std::string MakeBmp8File(int32_t w, int32_t h, const std::vector<uint8_t>& indices, const std::vector<Rgba>& palette);
// A PNG file, RGBA 8 bits per channel (or RGB when with_alpha is false).
std::string MakePngFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels, bool with_alpha = true);
// A PNG file of any colour type and depth from packed rows (top row first, each row the bytes
// the format stores, without the filter byte); palette entries as Rgba (alpha becomes tRNS).
struct PngLayout {
  int colour_type = 2;  // PNG_COLOR_TYPE_*
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<Rgba> palette;
};
std::string MakePngRaw(int32_t w, int32_t h, const PngLayout& layout, const std::vector<std::string>& rows);
// A JPEG file at the given quality (alpha ignored).
std::string MakeJpegFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels, int quality = 95);
// A JPEG file of w x h pixels of one grey level, or of one CMYK value (written as given).
std::string MakeGreyJpegFile(int32_t w, int32_t h, uint8_t level);
std::string MakeCmykJpegFile(int32_t w, int32_t h, const uint8_t cmyk[4]);

// w x h pixels all of one colour.
std::vector<Rgba> Solid(int32_t w, int32_t h, Rgba colour);
