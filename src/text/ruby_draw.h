#pragma once
// Ruby (reading aids) over a base of characters: the ruby glyph size, and one ruby group drawn
// as a strip above the base (beside it in vertical writing), spread over the base's extent.
#include <cstdint>
#include <string>

#include "app/engine_state.h"
#include "gfx/pixel_rect.h"
#include "gfx/surface.h"
#include "text/text_window_state.h"

// The longest ruby text of one group that is drawn.
constexpr size_t kMaxRubyTextBytes = 99;

// The ruby glyph size for characters of glyph_width x glyph_height: the size set by rubyon, or
// half the characters' size when none is set.
void RubyGlyphSize(const RubyStyle& ruby, int32_t glyph_width, int32_t glyph_height, int32_t& u, int32_t& v);

// One ruby group: the ruby text (two-byte characters), the place where its base starts and the
// base's extent B in pixels.
struct RubyGroup {
  std::string text_sjis;
  int32_t x = 0;
  int32_t y = 0;
  int32_t extent = 0;
};

// How the base's characters are drawn: the ruby takes their face (unless rubyon named one),
// glyph size (for its default size and for its place beside a vertical line), boldness,
// shadow, direction and colour.
struct RubyInk {
  std::string face_sjis;
  int32_t glyph_width = 26;
  int32_t glyph_height = 26;
  bool bold = true;
  bool shadow = true;
  bool vertical = false;
  int32_t red = 255, green = 255, blue = 255;
};

// Draws the group into the target (cut to bounds and to the target) and stores it in the layer
// when one is given. Returns the strip it drew over; empty when nothing was drawn (no ruby text,
// or a ruby size that cannot be drawn).
PixelRect DrawRubyGroup(EngineState& s, const RubyGroup& group, const RubyInk& ink, const ScreenSize& bounds,
                        Surface& target, TextLayer* layer);
