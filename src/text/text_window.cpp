/*
 * Draws the text window into a composition, takes it off the screen and puts it back with effects,
 * moves the cursor at line ends, and draws whole strings cell by cell. Two flags carry its state:
 * window_shown asks the scene composition to draw the window, and window_on records that it has
 * been drawn. Drawn characters are also kept in the TextLayer, so a scene composed again can show
 * them without the text being run anew. Cell positions come from the window's origin and the
 * advances, with vertical lines counted from the right.
 */
#include "text/text_window.h"

#include <algorithm>

#include "app/engine_state.h"
#include "gfx/blit_plain.h"
#include "gfx/compose.h"
#include "gfx/effect.h"
#include "gfx/fill_copy.h"
#include "gfx/load_picture.h"
#include "gfx/scene_state.h"
#include "gfx/tint.h"
#include "gfx/window_image.h"
#include "platform/sjis.h"
#include "text/glyph_blend.h"
#include "text/glyph_draw.h"
#include "text/history_log.h"
#include "text/line_breaking.h"
#include "text/text_scene.h"

namespace {

void ClearTextLayer(TextLayer& layer) {
  std::fill(layer.mask.begin(), layer.mask.end(), uint8_t{0});
  std::fill(layer.colour.dib.bits.begin(), layer.colour.dib.bits.end(), uint8_t{0});
}

// Takes the window away with the window effect (window on is known to be 1).
void TakeWindowAway(EngineState& s) {
  TextWindow& w = s.text.window;
  // Both flags go down before the frame is composed, so the new frame has no window in it and the
  // effect leads from the window to the scene behind it.
  w.window_shown = 0;
  w.window_on = 0;
  const PixelRect rect = WindowRect(s);
  AddDirty(s, rect.x1, rect.y1, rect.x2, rect.y2);
  ComposeFrame(s, &rect);
  PerformEffect(s, WindowEffectArgument(s), &rect);
}

}  // namespace

bool IsTextWindowShown(const EngineState& s) { return s.text.window.window_shown != 0; }

// The rectangle is written even when the result is false; it is then empty and must not be used.
bool WindowRectOnScreen(const EngineState& s, PixelRect& out) {
  out = IntersectRects(WindowRect(s), FullRect(s.screen.width, s.screen.height));
  return !IsEmptyRect(out);
}

void DrawTextWindowLayer(EngineState& s, Surface& target, const PixelRect& area) {
  TextWindow& w = s.text.window;
  if (w.text_mode == 0) return;
  PixelRect window;
  if (!WindowRectOnScreen(s, window)) return;
  const PixelRect r = IntersectRects(window, area);
  if (IsEmptyRect(r)) return;
  // Set only after the early returns, so a window in text mode 0, or one wholly outside the area,
  // is not marked as on.
  w.window_on = 1;
  if (w.window_colour == -1) {
    // The picture may reach two pixels past the window rectangle, never past the area.
    const PixelRect reach = IntersectRects(PixelRect{r.x1, r.y1, r.x2 + 2, r.y2 + 2}, area);
    const ClipRect clip{reach.x1, reach.y1, reach.x2, reach.y2};
    DrawSurface(s, w.picture, target, &clip, w.x1, w.y1);
  } else {
    TintRect(s, target, r.x1, r.y1, r.x2, r.y2, static_cast<uint32_t>(w.window_colour));
  }
  // The background is already in the target here, so hidden characters leave an empty window, not
  // a missing one.
  if (w.characters_hidden || s.text.lookback_active) return;
  DrawTextLayerPixels(s.text.layer, target, ClipRect{r.x1, r.y1, r.x2, r.y2},
                      ClipRect{window.x1, window.y1, window.x2, window.y2}, w.shadow != 0, s.text.shade);
}

void HideTextWindow(EngineState& s) {
  const TextWindow& w = s.text.window;
  // Erase mode 0 leaves the window standing; HideTextWindowAlways differs only in leaving out this
  // test.
  if (!w.window_on || w.erase_mode == 0) return;
  TakeWindowAway(s);
}

void HideTextWindowAlways(EngineState& s) {
  if (!s.text.window.window_on) return;
  TakeWindowAway(s);
}

void ClearTextWindow(EngineState& s) {
  TextWindow& w = s.text.window;
  w.cursor_column = 0;
  w.cursor_line = 0;
  s.display.text_buttons.clear();
  s.display.next_text_button_number = s.display.first_text_button_number;
  s.display.skip_to_page_end = 0;
  ClearTextLayer(s.text.layer);
  w.face_in_use = w.selected_face;
  if (w.window_on) {
    // Two pixels more to the right and down, because DrawTextWindowLayer lets a window picture
    // reach that far past the rectangle.
    const PixelRect rect = GrownRect(WindowRect(s), 2);
    ComposeFrame(s, &rect);
    PerformEffect(s, InstantEffect(), &rect);
    w.window_on = 1;
    w.window_shown = 1;
  }
}

void ShowTextWindow(EngineState& s) {
  TextWindow& w = s.text.window;
  // The flag must be set before ComposeFrame, or the composed frame would lack the window and the
  // effect would have nothing new to show.
  w.window_shown = 1;
  ComposeFrame(s, nullptr);
  const PixelRect rect = GrownRect(WindowRect(s), 2);
  PerformEffect(s, WindowEffectArgument(s), &rect);
}

void NewLine(EngineState& s) {
  AppendHistory(s, "\n");
  TextWindow& w = s.text.window;
  ++w.cursor_line;
  w.cursor_column = 0;
}

void WrapLine(EngineState& s) {
  TextWindow& w = s.text.window;
  ++w.cursor_line;
  w.cursor_column = 0;
  // Without an indent the history gets nothing. With an indent of 2 it gets a line feed and two
  // full-width spaces (bytes 81 40), and the cursor starts at column 2, in step with them.
  if (w.indent > 0) {
    std::string indent = "\n";
    // The size test ends the loop once the string has filled a history page, however large the
    // indent is.
    for (int32_t i = 0; i < w.indent && indent.size() < kMaxHistoryPageBytes; ++i) indent += "\x81\x40";
    AppendHistory(s, indent);
    w.cursor_column += w.indent;
  }
}

bool CursorPastLastLine(const EngineState& s) {
  const TextWindow& w = s.text.window;
  // Lines stand side by side in vertical writing, so there the column count says how many of them
  // fit.
  return w.cursor_line >= (w.vertical_active ? w.columns : w.lines);
}

void CellPosition(const EngineState& s, int32_t column, int32_t line, int32_t& x, int32_t& y) {
  const TextWindow& w = s.text.window;
  if (w.vertical_active) {
    x = w.origin_x + (w.columns - line - 1) * w.advance_x;
    y = w.origin_y + column * w.advance_y;
  } else {
    x = w.origin_x + column * w.advance_x;
    y = w.origin_y + line * w.advance_y;
  }
}

Surface* TextWindowPicture(EngineState& s) {
  TextWindow& w = s.text.window;
  return w.window_colour == -1 ? &w.picture : nullptr;
}

void MarkTextWindow(EngineState& s) {
  const PixelRect rect = WindowRect(s);
  AddDirty(s, rect.x1, rect.y1, rect.x2, rect.y2);
}

void ReloadTextWindowPicture(EngineState& s) {
  TextWindow& w = s.text.window;
  if (w.window_colour != -1) return;
  w.picture.name.clear();  // read the file again, not the picture held
  LoadPicture(s, w.picture, w.picture_name);
  MarkTextWindow(s);
}

CellFont TextWindowFont(const EngineState& s) {
  const TextWindow& w = s.text.window;
  return CellFont{w.face_in_use, w.glyph_width, w.glyph_height, w.bold ? 700 : 0, w.bold != 0, w.vertical_active != 0};
}

int32_t DrawTextString(EngineState& s, std::string_view text, int32_t& column, int32_t& line, int32_t colour) {
  TextWindowState& t = s.text;
  TextWindow& w = t.window;
  const bool menu = t.menu_mode != 0;
  GlyphStyle style = menu ? GlyphStyle{t.menu_style.glyph_width, t.menu_style.glyph_height, t.menu_style.advance_x,
                                       t.menu_style.advance_y, t.menu_style.bold, t.menu_style.shadow}
                          : GlyphStyle{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold, w.shadow};
  // In menu mode the whole screen is the limit; otherwise the window's visible part replaces it
  // below, and a window off the screen draws nothing.
  PixelRect clip = FullRect(s.screen.width, s.screen.height);
  if (menu) {
    if (!t.menu_backdrop_drawn) {
      // The first string of an engine menu: the scene without the window, tinted all over.
      t.menu_backdrop_drawn = 1;
      // The flag is lowered for this one composition and then put back, so the menu does not
      // change whether the window is shown later.
      const int32_t shown = w.window_shown;
      w.window_shown = 0;
      ComposeFrame(s, nullptr);
      w.window_shown = shown;
      TintRect(s, s.scene.composition_buffer, 0, 0, s.screen.width - 1, s.screen.height - 1,
               static_cast<uint32_t>(t.menu_style.colour));
      PerformEffect(s, InstantEffect(), nullptr);
      w.window_on = 1;
    }
  } else if (!WindowRectOnScreen(s, clip)) {
    return 0;
  }
  // A menu has its own glyph size and boldness but takes its face and writing direction from the
  // window.
  const CellFont font{w.face_in_use, style.glyph_width, style.glyph_height, style.bold ? 700 : 0, style.bold != 0,
                      w.vertical_active != 0};
  // One negative value turns both into pixels: column -120 with line -40 starts at (120, 40). A
  // pixel position of (0, 0) cannot be given, since two zeros mean the first cell. In this form
  // the caller's column and line stay unchanged and the string never breaks.
  const bool absolute = column < 0 || line < 0;
  int32_t x = -column, y = -line;
  auto place = [&] {
    if (absolute) return;
    if (w.vertical_active) {
      x = w.origin_x + (w.columns - line - 1) * style.advance_x;
      y = w.origin_y + column * style.advance_y;
    } else {
      x = w.origin_x + column * style.advance_x;
      y = w.origin_y + line * style.advance_y;
    }
  };
  place();
  const int32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  int32_t drawn = 0;
  for (size_t i = 0; i < text.size() && text[i] != 0;) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (!IsSjisLeadByte(lead)) {
      ++i;  // tabs, spaces and other single bytes take no cell
      continue;
    }
    // A lead byte with no second byte ends the string; the code after the loop still runs.
    if (i + 1 >= text.size() || text[i + 1] == 0) break;
    const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    i += 2;
    const PixelRect cell{x, y, x + style.glyph_width - 1, y + style.glyph_height - 1};
    // The cell must fit whole, as its cut must equal itself. A character that does not fit is
    // skipped but still takes its place in the line.
    if (IntersectRects(cell, clip) == cell) {
      if (!menu) {
        // The string always lands on the scene as it is without this cell's old character.
        ClearLayerArea(t.layer, cell);
        // The layer's cell is already empty, so this composition does not bring the old character
        // back. The result is copied to the screen buffer because the new character is blended
        // there.
        ComposeFrame(s, &cell);
        CopySurfaceRect(s.scene.screen_buffer, x, y, RectWidth(cell), RectHeight(cell), s.scene.composition_buffer, x,
                        y);
      }
      DrawCellCharacter(s, font, style, t.mojitype, lead, trail, x, y, red, green, blue, s.scene.screen_buffer,
                        &t.layer);
      ShowScreenBufferArea(s, CharacterRect(s, style, x, y));
      ++drawn;
    }
    if (absolute) {
      if (w.vertical_active) y += style.advance_y;
      else x += style.advance_x;
      continue;
    }
    ++column;
    if (!menu) {
      // The string breaks at the column count; the line-breaking rule, when on, takes the
      // characters that must stay together to the next line with it.
      const Lookahead ahead = CollectLookahead(text, i, false, t.no_end_chars);
      const int32_t k =
          ahead.chars.empty() || w.kinsoku_off ? 0 : CharactersKeptTogether(ahead, t.no_start_chars, t.no_end_chars);
      // k makes the line break early: with 20 columns, column 19 and k = 1 give 20, so the next
      // character starts a new line and the last cell stays empty. After the last character
      // nothing breaks here; the end of the function moves the line on.
      if (!ahead.chars.empty() && column + k >= (w.vertical_active ? w.lines : w.columns)) {
        column = 0;
        ++line;
      }
    }
    place();
  }
  // A string that ends at column 0 adds no empty line.
  if (!absolute && column > 0) {
    column = 0;
    ++line;
  }
  return drawn;
}

void SetWindowChipsVisible(EngineState& s, int32_t visible) {
  // The windowchip command stores its numbers unchecked, so those outside the sprite table are
  // passed over here.
  for (int32_t n : s.text.window_chips)
    if (n >= 0 && n < kSpriteCount) s.sprites.first[static_cast<size_t>(n)].visible = visible;
}
