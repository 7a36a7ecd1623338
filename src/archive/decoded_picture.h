#pragma once
// A picture decoded by the archive layer (SPB, picture plug-ins): 24-bit pixels, three bytes per
// pixel in the order blue, green, red, rows packed without padding, the top row first. The picture
// loader turns it into a Surface.
#include <cstdint>
#include <vector>

struct DecodedPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bgr;  // width * height * 3 bytes

  uint8_t* Pixel(int32_t x, int32_t row) { return bgr.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3; }
  const uint8_t* Pixel(int32_t x, int32_t row) const {
    return bgr.data() + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

// The largest picture the decoders make: 16 million pixels (48 MiB), far beyond any screen-sized
// game picture, so that a corrupt header cannot ask for gigabytes.
constexpr int64_t kMaxDecodedPixels = int64_t{1} << 24;
