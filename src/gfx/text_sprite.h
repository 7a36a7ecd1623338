#pragma once
// The pictures of string sprites (logsp, logsp2, strsp and their hidden forms): a text laid out
// in a box of columns x rows cells, drawn by the text renderer into ALPHA cells, one per colour.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "text/glyph_cache.h"
#include "text/glyph_draw.h"

struct EngineState;

// Pictures with a side above this are left empty.
constexpr int64_t kMaxTextSpriteSide = 16384;

struct TextSpriteLayout {
  int32_t columns = 0;
  int32_t rows = 0;
  GlyphStyle grid;  // glyph size, advances, bold, shadow
  CellFont font;    // the face; size and weight are taken from the grid
};

// The size of one cell (colour half or mask half): the box of columns x rows advances, plus what
// a glyph wider or taller than its advance sticks out, plus the shadow's offset, plus a pixel of
// margin on every side. Computed in 64 bits.
void TextSpriteCellSize(const EngineState& s, const TextSpriteLayout& layout, int64_t& width, int64_t& height);

// Replaces the picture with the text sprite: ALPHA, premultiplied, one cell (colour half, mask
// half) per colour (0xRRGGBB), cell 0, never animated, alpha 255, its animation start now. The
// text starts at the top-left cell; a line feed or "\" starts a new line, lines wrap at the
// column count keeping together what the line-breaking rule keeps together, ruby groups draw
// their ruby over the base, vertical writing (when the text window writes vertically) runs the
// lines down from the right, and what does not fit in the box is left out. A picture that would have a side above kMaxTextSpriteSide, or no
// cell at all, is left empty.
void BuildTextSprite(EngineState& s, Surface& picture, const std::string& text_sjis,
                     const std::vector<int32_t>& colours, const TextSpriteLayout& layout);
