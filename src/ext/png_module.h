#pragma once
// The PNG reader module the engine ships under the DLL name "mvpng.dll". The picture loader finds
// it through the module cache like any optional DLL ("dll\mvpng.dll", then "mvpng.dll") and uses
// two entries:
//
//   PngGetInfo(out width, out height, path, offset, split, cells)
//     reads the PNG that starts at byte `offset` of the file `path` (a host path) and reports its
//     size; returns 1 on success, 0 when the file cannot be read or is not a usable PNG.
//   PngLoad(bits)
//     writes the picture read by the last PngGetInfo as bottom-up 24-bit rows (blue, green, red,
//     rows padded to 4 bytes) into bits: width x height, or, when split was 1, (2 x width) x height
//     with every cell written as its colour half followed by its mask half (255 minus the PNG's
//     alpha: 0 opaque, 255 transparent). Returns 1 on success, 0 when nothing was read.
#include <cstdint>

using PngGetInfoEntry = int32_t (*)(int32_t* width, int32_t* height, const char* path, int32_t offset, int32_t split,
                                    int32_t cells);
using PngLoadEntry = int32_t (*)(uint8_t* bits);

// The largest PNG the module reads: each side at most this many pixels.
constexpr int32_t kMaxPngDimension = 16384;

// Registers the module under "mvpng.dll". Called once at start-up; calling it again is harmless.
void RegisterPngModule();
