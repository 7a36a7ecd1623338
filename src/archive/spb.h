#pragma once
// SPB pictures: a 16-bit width and height, then for each colour plane (blue, green, red) a
// serpentine scan (left to right on row 0, right to left on row 1, ...) coded as a first 8-bit
// value followed by groups of four pixels. Each group starts with a 3-bit code giving the bit
// width k of its four deltas: 0 -> 0 (value repeated), 1-6 -> code + 2, 7 -> one more bit b and
// b + 1. An odd delta m adds (m + 1) / 2, an even one subtracts m / 2; with k = 8 the bits are the
// value itself. Bits are read most significant first; past the end of the data every bit is 1.
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/decoded_picture.h"

enum class SpbStatus {
  Ok,
  EmptyPicture,     // width or height 0
  PictureTooLarge,  // more than kMaxDecodedPixels
};

SpbStatus DecodeSpb(const uint8_t* data, size_t size, DecodedPicture& out);

// Encodes a picture (width and height 1 ... 65535) so that DecodeSpb reproduces it exactly.
std::string EncodeSpb(const DecodedPicture& picture);
