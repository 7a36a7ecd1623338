#pragma once
// Decoders that turn picture file bytes into the pixel part of a Surface. Each refuses a picture
// with a side of 0 or more than kMaxPictureDimension pixels, and never reads outside its input.
#include <cstddef>
#include <cstdint>

#include "gfx/dib_image.h"

constexpr int32_t kMaxPictureDimension = 16384;

// A baseline or progressive JPEG (grey, YCbCr, RGB, CMYK or YCCK) as a 24-bit picture. False,
// leaving `out` empty, when the bytes are not a JPEG that can be decoded. A picture whose data
// ends early keeps the rows the data reached (the rest is filled by the decoder).
bool DecodeJpeg(const uint8_t* data, size_t size, DibImage& out);
