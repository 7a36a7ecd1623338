#pragma once
// The placeholder picture file that `createdummy` writes: 640 x 480 white with the file name in
// large black letters, for trying out a game before its artwork exists.
#include <string>

#include "gfx/dib_image.h"

constexpr int32_t kDummyPictureWidth = 640;
constexpr int32_t kDummyPictureHeight = 480;

// The picture for a name (Shift_JIS). False when no font could be opened for the lettering.
bool MakeDummyPicture(const std::string& name_sjis, DibImage& out);
