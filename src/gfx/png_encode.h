#pragma once
// Pictures written as PNG files: 24-bit RGB, 8 bits per channel, no alpha.
#include <string>

#include "gfx/dib_image.h"

// Encodes a 24-bit picture (bottom-up BGR rows) as PNG bytes. False for another depth or an
// empty picture.
bool EncodePngRgb24(const DibImage& picture, std::string& out);
