#pragma once
// Blending filtered glyphs into 24-bit pictures, and drawing the TextLayer back over a
// recomposed scene. With T(a, b) = floor(a * b / 255), a the coverage and c a colour byte, each
// destination byte d becomes min(255, T(d, 255 - a) + T(c, a)). Shadows:
//   default      right after a pixel is blended, its right neighbour is darkened: T(d, 255 - a)
//   ruby         right after a pixel with a > 64 is blended, its right neighbour becomes d / 4
//   shade        before the character is blended, the pixel (dx, dy) away from each of its pixels
//                is darkened: T(d, 255 - a); the character itself then has no shadow
// Every write is cut to the screen and to the picture written to.
#include <cstdint>

#include "app/engine_state.h"
#include "gfx/blit_plain.h"
#include "gfx/surface.h"
#include "text/glyph_cache.h"
#include "text/text_window_state.h"

enum class GlyphShadow : uint8_t { None, Default, Ruby, Shade };

// A colour and shadow form, with T(colour byte, a) ready for every coverage a.
struct GlyphInk {
  GlyphShadow shadow = GlyphShadow::None;
  int32_t dx = 0;  // shade offset
  int32_t dy = 0;
  uint8_t blue[256];
  uint8_t green[256];
  uint8_t red[256];
  uint8_t pattern[64];  // blue, green, red repeated: the colour of the row blenders
  bool white = false;   // T(colour, a) = a
};

GlyphInk MakeGlyphInk(int32_t red, int32_t green, int32_t blue, GlyphShadow shadow, int32_t dx = 0, int32_t dy = 0);
// The ink of the text window: its shadow switch and shade distance, in the given colour.
GlyphInk TextInk(const EngineState& s, int32_t red, int32_t green, int32_t blue, bool shadow);

// Blends the glyph with its top-left at (x, y) into the target and, when a layer is given, stores
// its coverage and premultiplied colour there (every pixel of the cell, empty ones included).
void BlendGlyph(const FilteredGlyph& glyph, int32_t x, int32_t y, const GlyphInk& ink, const ScreenSize& screen,
                Surface& target, TextLayer* layer);

// The characters of the layer over the target inside `area` (inclusive corners, already cut to
// the window rectangle and the screen). `source` bounds the pixels whose shadows may fall into
// the area (the window rectangle cut to the screen), so that the result does not depend on how
// the area was chosen. shadow: the text window's shadow switch.
void DrawTextLayerPixels(const TextLayer& layer, Surface& target, const ClipRect& area, const ClipRect& source,
                         bool shadow, const ShadeDistance& shade);
