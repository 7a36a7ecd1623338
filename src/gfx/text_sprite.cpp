/*
 * Draws a text into a 24-bit picture holding a colour half and a mask half for each colour.
 * BuildTextSprite sets the attributes, sizes the picture with TextSpriteCellSize, has LayOut
 * assign characters to cells, and paints them on scratch canvases the size of one half. One mask,
 * taken from a black and a white canvas, serves all colours, because only the text colour changes
 * between cells.
 */
#include "gfx/text_sprite.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "platform/sjis.h"
#include "text/line_breaking.h"

namespace {

// Column and row count cells, not pixels. A trail of 0 marks a half-width character standing
// alone.
struct PlacedCell {
  unsigned char lead = 0;
  unsigned char trail = 0;
  int32_t column = 0;
  int32_t row = 0;
};

// Where each cell of the text goes. Two bytes take one cell: a two-byte character, or two
// half-width ones (a half-width one alone at the end of a line or of the text).
std::vector<PlacedCell> LayOut(const EngineState& s, const std::string& text, const TextSpriteLayout& layout) {
  std::vector<PlacedCell> cells;
  const TextWindowState& t = s.text;
  int32_t column = 0;
  int32_t row = 0;
  size_t i = 0;
  // Called only at the start of a character, so a two-byte character whose trail byte equals the
  // backslash code is not taken for a line end.
  auto ends_line = [&](size_t at) { return at >= text.size() || text[at] == 0 || text[at] == '\n' || text[at] == '\\'; };
  while (i < text.size() && text[i] != 0 && row < layout.rows) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\\') {
      column = 0;
      ++row;
      ++i;
      continue;
    }
    if (c == '\r') {
      ++i;
      continue;
    }
    PlacedCell cell{c, 0, column, row};
    if (IsSjisLeadByte(c)) {
      if (i + 1 >= text.size() || text[i + 1] == 0) break;  // a lead byte without its partner
      cell.trail = static_cast<unsigned char>(text[i + 1]);
      i += 2;
    } else {
      ++i;
      // "ab" shares one cell, while an "a" followed by a two-byte character or a line end keeps
      // trail 0.
      if (!ends_line(i) && !IsSjisLeadByte(static_cast<unsigned char>(text[i]))) cell.trail = static_cast<unsigned char>(text[i++]);
    }
    cells.push_back(cell);
    // As display text does: the next cell, and the characters the line-breaking rule keeps with
    // it, must still fit on the line.
    ++column;
    const Lookahead ahead = CollectLookahead(text, i, false, t.no_end_chars);
    const int32_t kept = t.window.kinsoku_off ? 0 : CharactersKeptTogether(ahead, t.no_start_chars, t.no_end_chars);
    // column is already the next cell here. With 20 columns and 2 characters kept, column 17 still
    // fits (19), but column 18 gives 20 and wraps.
    if (int64_t{column} + kept > int64_t{layout.columns} - 1) {
      column = 0;
      ++row;
    }
  }
  return cells;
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
  // The reset and the attributes come before the size checks, so an early return still leaves a
  // well-formed ALPHA surface, only without pixels.
  ResetSurface(picture);
  picture.trans_mode = TransMode::ALPHA;
  picture.premultiplied = true;
  // Kept at 1 or more even without colours, so that clamping the current cell to cells - 1 cannot
  // go negative.
  picture.cells = std::max<int32_t>(1, static_cast<int32_t>(colours.size()));
  picture.cell = 0;
  picture.cell_delay = 16777215;
  picture.loop_mode = 3;
  picture.alpha = 255;
  picture.animation_start = NowMs(s);
  picture.name = "bklg";

  int64_t width = 0, height = 0;
  TextSpriteCellSize(s, layout, width, height);
  // Two halves per colour: a width of 267 with 3 colours makes 1602 pixels.
  const int64_t total = 2 * width * static_cast<int64_t>(colours.size());
  // The limits are tested before CreateSurface runs, so both casts to 32 bits keep their values.
  if (colours.empty() || width <= 0 || height <= 0 || total > kMaxTextSpriteSide || height > kMaxTextSpriteSide ||
      !CreateSurface(picture, static_cast<int32_t>(total), static_cast<int32_t>(height), 24))
    return;
  const GlyphStyle& g = layout.grid;
  CellFont font = layout.font;
  font.glyph_width = g.glyph_width;
  font.glyph_height = g.glyph_height;
  font.weight = g.bold ? 700 : 0;
  font.double_draw = g.bold != 0;
  font.vertical = false;
  if (!GlyphSizeValid(g.glyph_width, g.glyph_height)) return;  // nothing can be drawn: an empty box
  const std::vector<PlacedCell> cells = LayOut(s, text, layout);
  const int32_t w = static_cast<int32_t>(width);
  const int32_t h = static_cast<int32_t>(height);
  // Paints the whole text on one canvas. The added 1 is the margin: column 2 at advance 26 starts
  // at x = 53.
  auto draw_text = [&](Surface& canvas, int32_t colour) {
    for (const PlacedCell& c : cells)
      DrawCellCharacter(s, font, g, 0, c.lead, c.trail, 1 + c.column * g.advance_x, 1 + c.row * g.advance_y,
                        (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, canvas, nullptr);
  };
  // The mask once: what a white canvas keeps of itself under the text (shadows included).
  Surface black, white;
  CreateSurface(black, w, h, 24);
  CreateSurface(white, w, h, 24);
  std::fill(white.dib.bits.begin(), white.dib.bits.end(), uint8_t{255});
  // Both canvases get the same colour so that the text's own share cancels out in the subtraction.
  // Colour 200 at half coverage gives about 100 on black and 227 on white, leaving a mask near
  // 127.
  draw_text(black, colours.front());
  draw_text(white, colours.front());
  std::vector<uint8_t> mask(static_cast<size_t>(w) * static_cast<size_t>(h));
  // One channel is enough, since both backgrounds are grey; the clamp at 0 keeps a negative
  // difference from wrapping to a large byte.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::max(0, white.dib.row(y)[3 * x] - black.dib.row(y)[3 * x]));
  for (size_t k = 0; k < colours.size(); ++k) {
    // The black canvas already holds the first colour from the mask step. Later colours need it
    // cleared, or they would be drawn over the previous text.
    if (k > 0) {
      std::fill(black.dib.bits.begin(), black.dib.bits.end(), uint8_t{0});
      draw_text(black, colours[k]);
    }
    // In pixels, not bytes: with w = 267, the second colour starts at 534 and its mask half at
    // 801.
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
