#pragma once
// Text drawn into a picture (the ":s" image tag and the string sprites): each cell of the
// picture holds the text in one colour, as an ALPHA cell of the premultiplied kind: the colour
// half is the text drawn on black, the mask half its coverage (0 opaque, 255 transparent),
// shadows included.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "text/glyph_cache.h"
#include "text/glyph_draw.h"

struct EngineState;

struct TextPictureStyle {
  CellFont font;
  GlyphStyle grid;
  int32_t mode = 0;  // as mojitype
};

// The sprite text font when set, otherwise the text window's size, advances, bold, shadow and
// face in use.
TextPictureStyle DefaultTextPictureStyle(const EngineState& s);

// Replaces the picture with the text, one cell per colour (0xRRGGBB). Two bytes of the text
// take one cell of the grid: a two-byte character, or two half-width ones.
void RenderTextPicture(EngineState& s, Surface& picture, const std::string& text_sjis,
                       const std::vector<int32_t>& colours, const TextPictureStyle& style);
