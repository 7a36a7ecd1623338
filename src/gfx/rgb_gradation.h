#pragma once
// The recolouring of sp_rgb_gradation: the key-coloured pixels of a picture's first visible cell
// take a vertical gradient from one colour at the first row that has the key colour to another
// at the last such row.
#include <cstdint>

#include "gfx/surface.h"

struct RgbGradation {
  int32_t top_red = 0, top_green = 0, top_blue = 0;
  int32_t bottom_red = 0, bottom_green = 0, bottom_blue = 0;
  int32_t key_red = 0, key_green = 0, key_blue = 0;
  int32_t mask = 0;  // written into the mask pixel of each recoloured pixel of an ALPHA picture
};

// False, leaving the picture alone, when it is not 24-bit. Rows k = 0 ... J from the first to the
// last key row get (top * (J - k) + bottom * k) / J per channel (the top colour when J is 0);
// channels are held to 0 ... 255.
bool ApplyRgbGradation(Surface& picture, const RgbGradation& g);
