#pragma once
// The picture loader's part of EngineState: the define-block load settings and the PNG reader
// module's entries, resolved on first use.
#include <cstdint>

#include "ext/png_module.h"
#include "gfx/trans_mode.h"

struct PictureLoadState {
  // Define-block settings, given their defaults at every reset cycle.
  TransMode default_trans_mode = TransMode::LEFTUP;  // transmode: for specifiers without a tag
  int32_t jpeg_mode = 0;      // jpegmode: a failed load is silent and retried as .jpg
  int32_t no_load_error = 0;  // noloaderror: a missing file leaves the Surface empty (also read
                              // by the sound and save code: missing files are skipped)
  int32_t dummy_on_miss = 0;  // set while the engine loads its own default pictures: a missing
                              // file becomes a 2 x 2 picture

  // The PNG reader module; looked for once, kept for the life of the process.
  bool png_probed = false;
  PngGetInfoEntry png_get_info = nullptr;
  PngLoadEntry png_load = nullptr;
};

// The define-block settings back to their defaults (the module entries are kept).
void ResetPictureLoadSettings(PictureLoadState& state);
