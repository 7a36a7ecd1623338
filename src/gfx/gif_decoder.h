#pragma once
// GIF pictures: the first frame, drawn on the picture's logical screen.
#include <cstddef>
#include <cstdint>

#include "gfx/dib_image.h"

// Decodes the first image of a GIF file into a 24-bit picture of the logical screen's size:
// the screen's background colour (black without a global colour table), the first frame at
// its position, its transparent pixels leaving the background. False for data that is not a
// usable GIF or a picture larger than the DIB limits.
bool DecodeGifFirstFrame(const uint8_t* data, size_t size, DibImage& out);
