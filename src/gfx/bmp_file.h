#pragma once
// BMP files of the game folder: loading into a Surface and writing a picture out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/dib_image.h"
#include "gfx/surface.h"

struct EngineState;

// Replaces the Surface's picture with the BMP file (a Shift_JIS game file name). Returns false,
// leaving the Surface without a picture, when the file does not exist or cannot be read; a file
// that is not a usable BMP ends the run through FatalError.
bool LoadBmpFile(EngineState& s, Surface& surface, const std::string& sjis_name);
// The same from a BMP image in memory (archive entries); a broken image ends the run.
void LoadBmpMemory(EngineState& s, Surface& surface, const uint8_t* data, size_t size);
// Writes the picture as a BMP file, replacing any file of that name. False when the picture is
// empty or the file cannot be written.
bool SaveBmpFile(const DibImage& dib, const std::string& sjis_name);
