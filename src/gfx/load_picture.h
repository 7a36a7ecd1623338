#pragma once
// LoadPicture: an image specifier (see gfx/image_tag.h) turned into a Surface. The file is found
// loose, in the MV2 archives, in the MVA archives or through the archive plug-ins, decoded by its
// extension (BMP, JPEG, PNG through the PNG reader module, SPB, picture plug-ins), combined with
// a separate mask picture for ":m", and filtered. Loading the specifier a Surface already holds
// only puts it back to cell 0.
//
// A file found nowhere ends the run, unless noloaderror or jpegmode make the miss silent (the
// Surface is then left empty) or the engine is loading its own default pictures (the Surface
// becomes a 2 x 2 picture). With jpegmode, a picture that could not be made is tried again with
// the extension "bmp" replaced by "jpg".
#include <string>

#include "gfx/surface.h"

struct EngineState;

void LoadPicture(EngineState& s, Surface& surface, const std::string& specifier_sjis);
