/*
 * Draws the small ruby characters of one group beside their base text and returns the rectangle
 * they cover. The group gives position and extent; the size comes from RubyGlyphSize, which layout
 * code also uses to reserve room.
 */
#include "text/ruby_draw.h"

#include <algorithm>

#include "text/glyph_blend.h"
#include "text/glyph_cache.h"

void RubyGlyphSize(const RubyStyle& ruby, int32_t glyph_width, int32_t glyph_height, int32_t& u, int32_t& v) {
  // A width of -1 halves both sides, whatever the height says: a 24 by 24 glyph gets 12 by 12
  // ruby.
  u = ruby.width == -1 ? glyph_width / 2 : ruby.width;
  v = ruby.width == -1 ? glyph_height / 2 : ruby.height;
}

PixelRect DrawRubyGroup(EngineState& s, const RubyGroup& group, const RubyInk& ink, const ScreenSize& bounds,
                        Surface& target, TextLayer* layer) {
  PixelRect strip{0, 0, -1, -1};
  int32_t u = 0, v = 0;
  RubyGlyphSize(s.text.ruby, ink.glyph_width, ink.glyph_height, u, v);
  const std::string& ruby = group.text_sjis;
  const int32_t count = static_cast<int32_t>(ruby.size() / 2);
  // Nothing to draw returns the empty rectangle.
  if (count == 0 || !GlyphSizeValid(u, v)) return strip;
  const std::string& face = s.text.ruby.face_sjis.empty() ? ink.face_sjis : s.text.ruby.face_sjis;
  FontGlyphs& glyphs = GlyphsOf(s.text.glyphs, CellFont{face, u, v, 700, ink.bold, ink.vertical});
  const GlyphInk colour = MakeGlyphInk(ink.red, ink.green, ink.blue, ink.shadow ? GlyphShadow::Ruby : GlyphShadow::None);
  // Horizontal: the strip stands above the base, its characters spread over the base's extent.
  // Vertical: it stands right of the base's line, going down.
  int32_t step, offset, x, y;
  if (ink.vertical) {
    // The step is at least v, so characters do not overlap.
    step = std::max(v, (group.extent / count) / 2);
    offset = step > v ? (step - v) / 2 : 0;
    x = group.x + ink.glyph_width;
    y = group.y + offset;
  } else {
    // Two characters over an extent of 96 give 192 / 5 = 38; with u = 12 the offset is 13, placing
    // them at 13 and 51.
    step = (2 * group.extent) / (static_cast<int32_t>(ruby.size()) + 1);
    offset = step > u ? (step - u) / 2 : 0;
    x = group.x + offset;
    y = group.y - v;
  }
  for (int32_t i = 0; i < count; ++i) {
    const unsigned char lead = static_cast<unsigned char>(ruby[2 * i]), trail = static_cast<unsigned char>(ruby[2 * i + 1]);
    const int32_t gx = ink.vertical ? x : x + i * step;
    const int32_t gy = ink.vertical ? y + i * step : y;
    BlendGlyph(GlyphOf(s.text.glyphs, glyphs, lead, trail), gx, gy, colour, bounds, target, layer);
    const PixelRect cell{gx, gy, gx + u, gy + v - 1};
    strip = i == 0 ? cell : UniteRects(strip, cell);
  }
  return strip;
}
