#pragma once
// Surface: one picture and the attributes that say how it is drawn (transparency, key colour,
// opacity, cells side by side, cell animation). Backgrounds, sprites, buttons, the text window
// and the screen buffers are all Surfaces.
//
// A Surface owns its pixels (in `dib`) and its delay table outright; copying a Surface copies the
// picture. There is no device context or bitmap handle: drawing works on the pixel memory.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dib_image.h"
#include "gfx/trans_mode.h"

constexpr int32_t kNoAnimationDelay = 2147483647;  // cell delay meaning "no animation"
constexpr int32_t kPerCellDelays = -1;             // cell delay meaning "use the delay table"

struct Surface {
  std::string name;              // the image specifier last loaded into this Surface
  uint32_t animation_start = 0;  // ms time of the load or of the last cell change
  int32_t animation_step = 1;    // added to the cell at each animation step
  int32_t key_red = 0;           // key colour for SELECT mode
  int32_t key_green = 0;
  int32_t key_blue = 0;
  int32_t key_index = 0;         // key palette index for SELECT mode on an 8-bit picture
  DibImage dib;
  bool premultiplied = false;    // colour half already multiplied by coverage (text pictures)
  TransMode trans_mode = TransMode::COPY;
  int32_t alpha = -1;            // -1: no translucency; 0..255: opacity
  int32_t cell = 0;              // current cell, 0-based
  int32_t cells = 1;             // cells side by side
  int32_t cell_delay = 0;        // ms per cell, kPerCellDelays or kNoAnimationDelay
  std::vector<int32_t> delay_table;  // one delay per cell when cell_delay is kPerCellDelays
  int32_t loop_mode = 0;         // animation loop mode 0..3; 3 = no animation
};

// Frees the picture and the delay table and puts every attribute back to its reset value.
void ResetSurface(Surface& surface);
// Replaces the picture with a new zero-filled one (other attributes are kept). False, leaving the
// Surface without a picture, when the size or depth cannot be made.
bool CreateSurface(Surface& surface, int32_t width, int32_t height, int32_t bits_per_pixel);

inline bool HasPicture(const Surface& surface) { return !surface.dib.empty(); }
// Width of one cell: picture width / cells (integer division).
int32_t CellWidth(const Surface& surface);
// Width that is drawn of one cell: the cell width, or half of it in ALPHA mode.
int32_t VisibleCellWidth(const Surface& surface);
