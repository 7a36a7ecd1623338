#include "gfx/text_sprite.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "platform/sjis.h"
#include "text/line_breaking.h"
#include "text/ruby_draw.h"

namespace {

struct PlacedCell {
  unsigned char lead = 0;
  unsigned char trail = 0;
  int32_t x = 0;  // the cell's top-left in the box
  int32_t y = 0;
};

struct PlacedText {
  std::vector<PlacedCell> cells;
  std::vector<RubyGroup> ruby;
};

// Where each cell of the text goes, as display text lays it out. Two bytes take one cell: a
// two-byte character, or two half-width ones (a half-width one alone at the end of a line or of
// the text). "(" base "/" ruby ")" is a ruby group: the base takes cells, the ruby is drawn over
// it, and a ruby wider than its base spreads the base out. In vertical writing the box's
// columns are its lines, from the right, and each line runs down its rows.
PlacedText LayOut(const EngineState& s, const std::string& text, const TextSpriteLayout& layout) {
  PlacedText out;
  const TextWindowState& t = s.text;
  const GlyphStyle& g = layout.grid;
  const bool vertical = t.window.vertical_active != 0;
  const bool ruby_on = t.ruby.mode1 || (t.ruby.mode2 && text.find('(') != std::string::npos);
  int32_t u = 0, v = 0;
  RubyGlyphSize(t.ruby, g.glyph_width, g.glyph_height, u, v);
  const int32_t per_line = vertical ? layout.rows : layout.columns;
  const int32_t lines = vertical ? layout.columns : layout.rows;
  // Pixel positions are kept in 64 bits: the box may be large and the pitches odd.
  int32_t column = 0, line = 0;
  int64_t x = 0, y = 0;
  auto place = [&] {
    if (vertical) {
      x = int64_t{layout.columns - line - 1} * g.advance_x + (ruby_on ? g.glyph_width - g.advance_x : 0);
      y = int64_t{column} * g.advance_y;
    } else {
      x = int64_t{column} * g.advance_x;
      y = int64_t{line} * g.advance_y + (ruby_on ? g.advance_y - g.glyph_height + (t.ruby.mode2 ? v : 0) : 0);
    }
  };
  auto new_line = [&] {
    column = 0;
    ++line;
    place();
  };
  place();
  auto lead_at = [&](size_t at) { return at < text.size() && IsSjisLeadByte(static_cast<unsigned char>(text[at])); };
  auto next = [&](size_t at) { return at + (lead_at(at) && at + 1 < text.size() && text[at + 1] != 0 ? 2 : 1); };
  auto ends_pair = [&](size_t at) {
    if (at >= text.size() || text[at] == 0 || lead_at(at)) return true;
    const char c = text[at];
    return c == '\n' || c == '\\' || c == '(' || c == ')' || c == '/';
  };
  bool in_base = false, in_ruby = false;
  size_t base_start = 0, ruby_start = 0;
  int64_t excess = 0;
  RubyGroup group;
  size_t i = 0;
  while (i < text.size() && text[i] != 0 && line < lines) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (in_ruby) {
      if (c != ')') {
        i = next(i);
        continue;
      }
      // The end of the group: its ruby goes over the base, the line moves on by the excess.
      group.text_sjis = text.substr(ruby_start, std::min(i - ruby_start, kMaxRubyTextBytes & ~size_t{1}));
      out.ruby.push_back(group);
      if (g.advance_x != 0) column += static_cast<int32_t>(excess / g.advance_x);
      (vertical ? y : x) += excess / 2;
      in_ruby = false;
      ++i;
      continue;
    }
    if (c == '\n' || c == '\\') {
      new_line();
      ++i;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    if (c == '(') {
      // The start of a group: room is made for a ruby wider than its base.
      size_t slash = i + 1;
      while (slash < text.size() && text[slash] != 0 && text[slash] != '/' && text[slash] != ')') slash = next(slash);
      size_t close = slash;
      const bool has_ruby = slash < text.size() && text[slash] == '/';
      if (has_ruby)
        while (close < text.size() && text[close] != 0 && text[close] != ')') close = next(close);
      const int64_t base = static_cast<int64_t>((slash - i - 1) / 2);
      const int64_t ruby_chars = has_ruby ? static_cast<int64_t>((close - slash - 1) / 2) : 0;
      excess = 0;
      if (vertical) {
        const int64_t extent = ruby_on ? ruby_chars * v : 0;
        if (base * g.glyph_height < extent) excess = extent - base * g.glyph_height;
        group.x = static_cast<int32_t>(x);
        group.y = static_cast<int32_t>(y);
        y += excess / 2;
      } else {
        const int64_t extent = ruby_on ? ruby_chars * u : 0;
        const int64_t line_end = int64_t{g.advance_x} * per_line;
        if (base * g.advance_x < extent) {
          if (x + g.advance_x + extent >= line_end) new_line();
          excess = extent - base * g.glyph_width;
        } else if (x + g.advance_x * (base + 1) >= line_end) {
          new_line();
        }
        group.x = static_cast<int32_t>(x);
        group.y = static_cast<int32_t>(y);
        x += excess / 2;
      }
      in_base = true;
      base_start = ++i;
      continue;
    }
    if (in_base && c == '/') {
      group.extent = static_cast<int32_t>(excess + static_cast<int64_t>(i - base_start) * g.advance_x / 2);
      in_base = false;
      in_ruby = true;
      ruby_start = ++i;
      continue;
    }
    if (c == ')') {
      in_base = false;  // a group without ruby text
      ++i;
      continue;
    }
    PlacedCell cell{c, 0, static_cast<int32_t>(x), static_cast<int32_t>(y)};
    if (IsSjisLeadByte(c)) {
      if (i + 1 >= text.size() || text[i + 1] == 0) break;  // a lead byte without its partner
      cell.trail = static_cast<unsigned char>(text[i + 1]);
      i += 2;
    } else {
      ++i;
      if (!ends_pair(i)) cell.trail = static_cast<unsigned char>(text[i++]);
    }
    out.cells.push_back(cell);
    // As display text does: the next cell, and the characters the line-breaking rule keeps with
    // it, must still fit on the line.
    ++column;
    (vertical ? y : x) += vertical ? g.advance_y : g.advance_x;
    const Lookahead ahead = CollectLookahead(text, i, false, t.no_end_chars);
    const int64_t kept = t.window.kinsoku_off ? 0 : CharactersKeptTogether(ahead, t.no_start_chars, t.no_end_chars);
    const bool past = vertical ? int64_t{g.advance_y} * (per_line - 1) < y + kept * g.advance_y
                               : int64_t{g.advance_x} * (per_line - 1) < x + kept * g.advance_x;
    if (past) new_line();
  }
  return out;
}

// The extra room a shadow takes to the right and below; a negative distance adds none.
void ShadowOffset(const EngineState& s, const GlyphStyle& grid, int64_t& dx, int64_t& dy) {
  dx = dy = 0;
  if (!grid.shadow) return;
  const ShadeDistance& shade = s.text.shade;
  if (shade.on) {
    dx = std::max(0, shade.dx);
    dy = std::max(0, shade.dy);
  } else {
    dx = 1;  // the right neighbour of each pixel
  }
}

}  // namespace

void TextSpriteCellSize(const EngineState& s, const TextSpriteLayout& layout, int64_t& width, int64_t& height) {
  const GlyphStyle& g = layout.grid;
  int64_t dx = 0, dy = 0;
  ShadowOffset(s, g, dx, dy);
  // 10 columns with advance 26, glyph width 30 and a shadow offset of 1 give 260 + 4 + 1 + 2 =
  // 267.
  width = int64_t{layout.columns} * g.advance_x + std::max(0, g.glyph_width - g.advance_x) + dx + 2;
  height = int64_t{layout.rows} * g.advance_y + std::max(0, g.glyph_height - g.advance_y) + dy + 2;
}

void BuildTextSprite(EngineState& s, Surface& picture, const std::string& text, const std::vector<int32_t>& colours,
                     const TextSpriteLayout& layout) {
  ResetSurface(picture);
  picture.trans_mode = TransMode::ALPHA;
  picture.premultiplied = true;
  picture.cells = std::max<int32_t>(1, static_cast<int32_t>(colours.size()));
  picture.cell = 0;
  picture.cell_delay = 16777215;
  picture.loop_mode = 3;
  picture.alpha = 255;
  picture.animation_start = NowMs(s);
  picture.name = "bklg";

  int64_t width = 0, height = 0;
  TextSpriteCellSize(s, layout, width, height);
  const int64_t total = 2 * width * static_cast<int64_t>(colours.size());
  if (colours.empty() || width <= 0 || height <= 0 || total > kMaxTextSpriteSide || height > kMaxTextSpriteSide ||
      !CreateSurface(picture, static_cast<int32_t>(total), static_cast<int32_t>(height), 24))
    return;
  const GlyphStyle& g = layout.grid;
  CellFont font = layout.font;
  font.glyph_width = g.glyph_width;
  font.glyph_height = g.glyph_height;
  font.weight = g.bold ? 700 : 0;
  font.double_draw = g.bold != 0;
  font.vertical = s.text.window.vertical_active != 0;
  if (!GlyphSizeValid(g.glyph_width, g.glyph_height)) return;  // nothing can be drawn: an empty box
  const PlacedText placed = LayOut(s, text, layout);
  const int32_t w = static_cast<int32_t>(width);
  const int32_t h = static_cast<int32_t>(height);
  auto draw_text = [&](Surface& canvas, int32_t colour) {
    const int32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    // A pixel of margin on every side.
    for (const PlacedCell& c : placed.cells)
      DrawCellCharacter(s, font, g, 0, c.lead, c.trail, 1 + c.x, 1 + c.y, red, green, blue, canvas, nullptr);
    const RubyInk ink{font.face_sjis, g.glyph_width, g.glyph_height, g.bold != 0, g.shadow != 0, font.vertical,
                      red, green, blue};
    for (RubyGroup group : placed.ruby) {
      group.x += 1;
      group.y += 1;
      DrawRubyGroup(s, group, ink, ScreenSize{w, h}, canvas, nullptr);
    }
  };
  // The mask once: what a white canvas keeps of itself under the text (shadows included).
  Surface black, white;
  CreateSurface(black, w, h, 24);
  CreateSurface(white, w, h, 24);
  std::fill(white.dib.bits.begin(), white.dib.bits.end(), uint8_t{255});
  draw_text(black, colours.front());
  draw_text(white, colours.front());
  std::vector<uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::max(0, white.dib.row(y)[3 * x] - black.dib.row(y)[3 * x]));
  for (size_t k = 0; k < colours.size(); ++k) {
    if (k > 0) {
      std::fill(black.dib.bits.begin(), black.dib.bits.end(), uint8_t{0});
      draw_text(black, colours[k]);
    }
    const size_t left = 2 * static_cast<size_t>(w) * k;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* colour_half = picture.dib.row(y) + 3 * left;
      uint8_t* mask_half = colour_half + 3 * static_cast<size_t>(w);
      std::copy_n(black.dib.row(y), 3 * static_cast<size_t>(w), colour_half);
      const uint8_t* m = &mask[static_cast<size_t>(y) * static_cast<size_t>(w)];
      for (int32_t x = 0; x < w; ++x) mask_half[3 * x] = mask_half[3 * x + 1] = mask_half[3 * x + 2] = m[x];
    }
  }
}
