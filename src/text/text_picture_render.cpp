/*
 * Draws a string into a 24-bit picture that holds, for each colour, the text on black and beside
 * it a mask. The text is first cut into cells, the cell count and the grid then fix the picture's
 * size, and each colour is drawn through two scratch surfaces. The font's size, weight and
 * direction are overwritten from the grid, so a caller's style counts only for its face, grid and
 * mode.
 */
#include "text/text_picture_render.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"

TextPictureStyle DefaultTextPictureStyle(const EngineState& s) {
  const TextWindowState& t = s.text;
  const TextWindow& w = t.window;
  TextPictureStyle style;
  const SpriteTextFont& f = t.sprite_font;
  // A width of -1 marks the sprite font as not set. A font that is set but names no face takes the
  // one the window is using.
  if (f.width != -1) {
    style.grid = GlyphStyle{f.width, f.height, f.advance_x, f.advance_y, f.bold, f.shadow};
    style.font.face_sjis = f.face_sjis.empty() ? w.face_in_use : f.face_sjis;
  } else {
    style.grid = GlyphStyle{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold, w.shadow};
    style.font.face_sjis = w.face_in_use;
  }
  style.mode = t.mojitype;
  return style;
}

void RenderTextPicture(EngineState& s, Surface& picture, const std::string& text,
                       const std::vector<int32_t>& colours, const TextPictureStyle& given) {
  TextPictureStyle style = given;
  const GlyphStyle& g = style.grid;
  style.font.glyph_width = g.glyph_width;
  style.font.glyph_height = g.glyph_height;
  style.font.weight = g.bold ? 700 : 0;
  style.font.double_draw = g.bold != 0;
  style.font.vertical = false;
  if (!GlyphSizeValid(g.glyph_width, g.glyph_height))
    FatalErrorf(s, "タグエラー", "タグの指定がおかしいです。");
  // The cells of the text: a two-byte character, or two half-width ones (one alone before a
  // two-byte character or at the end), so that a half-width character never splits a pair.
  std::vector<std::pair<unsigned char, unsigned char>> cells;
  // Reads past the end give 0, so a lead byte at the very end has no second byte, and a zero byte
  // inside the text ends it.
  auto byte_at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  for (size_t i = 0; byte_at(i) != 0;) {
    const unsigned char first = byte_at(i);
    const unsigned char second = byte_at(i + 1);
    // A half-width character pairs only with another one: "ABC" before a two-byte character gives
    // the cells AB, C alone, then the character.
    const bool pair = IsSjisLeadByte(first) ? second != 0 : second != 0 && !IsSjisLeadByte(second);
    cells.emplace_back(first, pair ? second : 0);
    i += pair ? 2 : 1;
  }
  const ShadeDistance& shade = s.text.shade;
  const int64_t count = static_cast<int64_t>(cells.size());
  // The last cell needs its whole glyph even when the advance is smaller: 3 cells with advance 20
  // and glyph width 26 take 60 + 6 = 66 pixels.
  int64_t width = count * g.advance_x + std::max(0, g.glyph_width - g.advance_x);
  int64_t height = g.glyph_height;
  if (g.shadow && style.mode == 0) {
    if (shade.on) {
      width += std::max(0, shade.dx);
      height += std::max(0, shade.dy);
    } else {
      width += 1;
    }
  }
  if (style.mode == 2) {
    width += 2;
    height += 2;
  }
  // Two halves per colour, side by side: width 66 with 2 colours gives 264. The 64-bit sums are
  // held against the limit before they are narrowed.
  const int64_t total = 2 * width * static_cast<int64_t>(colours.size());
  if (width <= 0 || total > kMaxDibDimension || height > kMaxDibDimension || !CreateSurface(picture, static_cast<int32_t>(total), static_cast<int32_t>(height), 24))
    FatalErrorf(s, "タグエラー", "タグの指定がおかしいです。");
  // Each colour is drawn twice, over black and over white: over black it is the premultiplied
  // colour; what white keeps of itself is the mask.
  Surface black, white;
  CreateSurface(black, static_cast<int32_t>(width), static_cast<int32_t>(height), 24);
  CreateSurface(white, static_cast<int32_t>(width), static_cast<int32_t>(height), 24);
  for (size_t k = 0; k < colours.size(); ++k) {
    std::fill(black.dib.bits.begin(), black.dib.bits.end(), uint8_t{0});
    std::fill(white.dib.bits.begin(), white.dib.bits.end(), uint8_t{255});
    const int32_t c = colours[k];
    for (int64_t i = 0; i < count; ++i) {
      const auto [lead, trail] = cells[static_cast<size_t>(i)];
      // Only the last cell can be a lead byte without its second byte; it keeps its width but is
      // not drawn.
      if (trail == 0 && IsSjisLeadByte(lead)) break;
      for (Surface* canvas : {&black, &white})
        DrawCellCharacter(s, style.font, g, style.mode, lead, trail, static_cast<int32_t>(i * g.advance_x), 0,
                          (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, *canvas, nullptr);
    }
    const int32_t left = static_cast<int32_t>(2 * width * static_cast<int64_t>(k));
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = picture.dib.row(y);
      const uint8_t* b = black.dib.row(y);
      const uint8_t* w = white.dib.row(y);
      uint8_t* colour_half = row + 3 * static_cast<size_t>(left);
      uint8_t* mask_half = colour_half + 3 * static_cast<size_t>(width);
      std::copy(b, b + 3 * width, colour_half);
      for (int64_t x = 0; x < width; ++x) {
        // An untouched pixel is 255 on white and 0 on black, so the mask is 255; an opaque one is
        // equal on both and gives 0. The lower bound of 0 keeps a negative difference from
        // wrapping round to a high value.
        const uint8_t m = static_cast<uint8_t>(std::max(0, w[3 * x] - b[3 * x]));
        mask_half[3 * x] = mask_half[3 * x + 1] = mask_half[3 * x + 2] = m;
      }
    }
  }
}
