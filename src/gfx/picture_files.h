#pragma once
// Finding a picture file and decoding it by its extension: a loose file first; then, for BMP,
// JPEG and PNG (when the PNG reader module is present), the MV2 archives or else the MVA
// archives; other kinds found in the MVA archives go to the picture plug-in registered for
// their extension; last, a temporary copy made by the archive plug-ins.
//
//   extension   file (loose or copy)     MV2 entry        MVA entry
//   bmp         BMP                      BMP              SPB (kind 1) or LZSS-packed BMP (kind 2)
//   jpg, jpeg   JPEG                     JPEG             JPEG (stored)
//   png         PNG reader module        module           module
//   spb         SPB                      -                -
//   other       picture plug-in          -                picture plug-in (stored bytes)
#include <string>

#include "gfx/surface.h"

struct EngineState;

enum class MissKind {
  None,     // found (the Surface may still lack a picture when its bytes could not be decoded)
  Archive,  // a BMP, JPEG or PNG that the archives in use do not hold
  Nowhere,  // nothing could provide the file
};

struct PictureFileResult {
  MissKind miss = MissKind::None;
};

// Loads the picture file `name` (Shift_JIS) into the Surface, whose transparency mode and cells
// are already set (a PNG is split into colour and mask halves for ALPHA). Undecodable JPEG
// files, BMP files and broken archives end the run with their own reports.
PictureFileResult LoadPictureFile(EngineState& s, Surface& surface, const std::string& name);

// The PNG reader module's entries, looked for on first use as "dll\mvpng.dll", then "mvpng.dll";
// false when neither provides both entries.
bool PngModuleReady(EngineState& s);
