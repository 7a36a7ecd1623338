#pragma once
// One character onto the screen: DrawGlyph for display text, and the drawing modes of
// `mojitype` for strings drawn by the buttons, choices and menus.
#include <cstdint>

#include "gfx/pixel_rect.h"
#include "text/glyph_blend.h"
#include "text/glyph_cache.h"

struct EngineState;

// The grid a string is drawn with: the text window's, or the engine menus' style.
struct GlyphStyle {
  int32_t glyph_width = 26;
  int32_t glyph_height = 26;
  int32_t advance_x = 26;
  int32_t advance_y = 28;
  int32_t bold = 1;
  int32_t shadow = 1;
};

// Rasterises the character and blends it at (x, y) into the ScreenBuffer and the TextLayer; with
// `show`, the pixels it touched are copied to the window at once.
void DrawGlyph(EngineState& s, FontGlyphs& glyphs, const GlyphInk& ink, unsigned char lead, unsigned char trail,
               int32_t x, int32_t y, bool show);

// The pixels a character drawn at (x, y) may touch: its cell and its shadow or shade.
PixelRect CharacterRect(const EngineState& s, const GlyphStyle& style, int32_t x, int32_t y);

// A character in a drawing mode into the target: 0 filtered as DrawGlyph (with its shadows, and
// stored in the layer when one is given), 1 the plain font in the colour, 2 the plain font with
// a black outline (the character one pixel right and down), 3 the font module of dllfont (mode
// 0 when none is loaded). Nothing is copied to the window.
void DrawCellCharacter(EngineState& s, const CellFont& font, const GlyphStyle& style, int32_t mode,
                       unsigned char lead, unsigned char trail, int32_t x, int32_t y, int32_t red, int32_t green,
                       int32_t blue, Surface& target, TextLayer* layer);

// Empties the TextLayer inside the rectangle (cut to the layer).
void ClearLayerArea(TextLayer& layer, const PixelRect& rect);
