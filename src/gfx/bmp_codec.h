#pragma once
// BMP reading and writing on memory blocks.
//
// Reading takes the 14-byte file header and the 40-byte info header, then the palette (colours
// used, or the depth's full palette when that is 0; only for 1, 4 and 8 bits) and the pixels
// immediately after the palette; the header's pixel offset is not consulted. Pixels are read only
// when compression is 0; a compressed picture gets the right size with zero pixels. Rows stored
// top-down (negative height) are turned bottom-up. 1- and 4-bit pictures become 8-bit pictures
// with the same indices, 16-bit (5-5-5) and 32-bit pictures become 24-bit, so that every picture
// read is one the blitters draw.
//
// Writing produces a file header, a 40-byte info header, the palette (8-bit and other palette
// depths: colours used, or the full palette when that is 0) and the pixels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/dib_image.h"

enum class BmpError : int32_t {
  None = 0,
  Truncated,         // the block ends before the headers, the palette or the pixels
  BadDimensions,     // width not positive, height zero
  UnsupportedDepth,  // bits per pixel other than 1, 4, 8, 16, 24, 32
  BadPalette,        // more colours used than the depth has
  TooLarge,          // beyond kMaxDibDimension or kMaxDibBytes
};

const char* BmpErrorName(BmpError error);

// Fills `out` from the BMP image in data[0, size). On any error `out` is left empty and nothing
// outside the block is read.
BmpError DecodeBmp(const uint8_t* data, size_t size, DibImage& out);

// The BMP file bytes of a picture; empty when the picture is empty.
std::string EncodeBmp(const DibImage& dib);
