// The text window's own commands: its geometry and background (the setwindow family), how it
// is shown and hidden (windoweffect, erasetextwindow, windowback, windowchip, textoff, texton,
// texthide, textshow, textmode, textclear) and the style of the engine's menus.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/compose.h"
#include "gfx/effect.h"
#include "gfx/load_picture.h"
#include "gfx/scene_state.h"
#include "gfx/sprite_state.h"
#include "gfx/window_image.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/history_log.h"
#include "text/text_scene.h"
#include "text/text_window.h"

namespace {

// The background argument: a colour when the text starts with "#", else a string, which is a
// colour too when it starts with "#", and otherwise names the window picture.
struct Background {
  // This flag decides which of the other two fields counts; a picture name may be empty.
  bool colour_given = false;
  int32_t colour = 0;
  std::string picture;
};

Background ReadBackground(EngineState& s) {
  Background b;
  if (SkipBlanks(s) == '#') {
    b.colour_given = true;
    b.colour = ReadColour(s);
    return b;
  }
  std::string text;
  ReadStringExpression(s, text);
  if (!text.empty() && text[0] == '#') {
    // Zero bytes pad the text to "#" and six places, so the colour can be parsed from a short
    // string without reading past its end: "#FFF" gets three of them.
    text.resize(std::max<size_t>(text.size(), 7), '\0');
    b.colour_given = true;
    b.colour = ParseColour(s, text.c_str() + 1);
  } else {
    b.picture = text;
  }
  return b;
}

// Loads the window picture; the rectangle follows it when `fit` is set.
void UseWindowPicture(EngineState& s, const std::string& name, bool fit) {
  TextWindow& w = s.text.window;
  // The colour -1 is the mark for a picture background, which drawing, reloading and
  // TextWindowPicture all test.
  w.window_colour = -1;
  w.picture_name = name;
  LoadPicture(s, w.picture, name);
  if (fit) {
    // The corners are inclusive, hence the minus 1: a cell 640 wide at x1 = 0 ends at x2 = 639.
    // The upper left corner must be set before this runs.
    w.x2 = w.x1 + VisibleCellWidth(w.picture) - 1;
    w.y2 = w.y1 + w.picture.dib.height - 1;
  }
}

void UseWindowColour(EngineState& s, int32_t colour) {
  TextWindow& w = s.text.window;
  w.window_colour = colour;
  // The picture and its name go when a colour comes in, so the window does not hold both kinds of
  // background.
  w.picture_name.clear();
  ResetSurface(w.picture);
}

// setwindow and setwindow3.
void SetWindow(EngineState& s, bool clear_history) {
  // In script order: origin x and y, columns, lines, glyph width and height, the gaps between
  // characters across and down, text speed, bold, shadow.
  int32_t v[11];
  for (int i = 0; i < 11; ++i) {
    if (i) ExpectComma(s);
    v[i] = ReadExpression(s);
  }
  ExpectComma(s);
  const Background background = ReadBackground(s);
  int32_t rect[4] = {};
  // A colour needs all four corners; a picture needs only the upper left one, as its size gives
  // the other. The script's arguments are read to the end before the window is touched.
  for (int i = 0; i < (background.colour_given ? 4 : 2); ++i) {
    ExpectComma(s);
    rect[i] = ReadExpression(s);
  }
  // Columns and lines may not be negative, and a glyph must have a size that can be drawn.
  if (v[2] < 0 || v[3] < 0 || !GlyphSizeValid(v[4], v[5]))
    FatalErrorf(s, "エラー", "setwindowの縦横文字数指定が間違っています。");

  // The old window goes first, while its rectangle still holds: the area to redraw and the effect
  // are both taken from it.
  HideTextWindowAlways(s);
  ClearTextWindow(s);
  if (clear_history) ClearHistory(s);
  TextWindow& w = s.text.window;
  w.origin_x = v[0];
  w.origin_y = v[1];
  w.columns = v[2];
  w.lines = v[3];
  w.glyph_width = v[4];
  w.glyph_height = v[5];
  // The script gives the gap, the window keeps the step from cell to cell: a glyph width of 26
  // with a gap of 2 makes 28.
  w.advance_x = v[6] + v[4];
  w.advance_y = v[7] + v[5];
  s.waits.text_speed = v[8];
  w.bold = v[9];
  w.shadow = v[10];
  // Set before the background, because UseWindowPicture measures the lower right corner from here.
  w.x1 = rect[0];
  w.y1 = rect[1];
  if (background.colour_given) {
    UseWindowColour(s, background.colour);
    w.x2 = rect[2];
    w.y2 = rect[3];
  } else {
    UseWindowPicture(s, background.picture, true);
  }
  ShowWindowArea(s, FullRect(s.screen.width, s.screen.height));
}

void cmd_setwindow(EngineState& s) { SetWindow(s, true); }
void cmd_setwindow3(EngineState& s) { SetWindow(s, false); }

// setwindow2: a new background for the window as it stands.
void cmd_setwindow2(EngineState& s) {
  const Background background = ReadBackground(s);
  TextWindow& w = s.text.window;
  // The scene is composed without the window first, so the new background lies on the bare scene
  // and not on top of the old tint or picture.
  w.window_shown = 0;
  w.window_on = 0;
  const PixelRect rect = WindowRect(s);
  AddDirty(s, rect.x1, rect.y1, rect.x2, rect.y2);
  ComposeFrame(s, &rect);
  // The rectangle stays as it is, whatever the new picture's size.
  if (background.colour_given) UseWindowColour(s, background.colour);
  else UseWindowPicture(s, background.picture, false);
  PixelRect on_screen;
  // Draws straight into the composed frame, which also brings back the characters kept in the
  // layer, so the page's text survives the change.
  if (WindowRectOnScreen(s, on_screen)) DrawTextWindowLayer(s, s.scene.composition_buffer, on_screen);
  w.window_shown = 1;
  w.window_on = 1;
  AddDirty(s, rect.x1, rect.y1, rect.x2, rect.y2);
  PerformEffect(s, InstantEffect(), &rect);
}

void cmd_windoweffect(EngineState& s) {
  // Starts from the defaults, so a duration or mask the script leaves out is not carried over from
  // the last setting.
  WindowEffectSetting e;
  e.effect = ReadExpression(s);
  if (e.effect != 1 && NextIsComma(s)) {
    ExpectComma(s);
    e.duration = ReadExpression(s);
    if ((e.effect == 15 || e.effect == 18) && NextIsComma(s)) {
      ExpectComma(s);
      ReadStringExpression(s, e.mask_name);
    }
  }
  s.text.window_effect = e;
}

void cmd_erasetextwindow(EngineState& s) {
  const int32_t n = ReadExpression(s);
  TextWindow& w = s.text.window;
  // The value 2 is kept as erase mode 1 plus a flag, so HideTextWindow only has to tell zero from
  // the rest. Any other value clears the flag.
  w.erase_mode = n == 2 ? 1 : n;
  w.keep_for_standing = n == 2 ? 1 : 0;
}

void cmd_windowback(EngineState& s) { s.scene.windowback = true; }

void cmd_windowchip(EngineState& s) {
  const int32_t sprite = ReadExpression(s);
  // Once the list is full, further sprites are dropped without an error; the argument has been
  // read by then, so the script goes on in the right place.
  if (s.text.window_chips.size() < kMaxWindowChips) s.text.window_chips.push_back(sprite);
}

void cmd_textoff(EngineState& s) {
  // The chips are hidden first, so the frame composed while the window is taken away is already
  // without them. With the window off, only their flags change.
  SetWindowChipsVisible(s, 0);
  HideTextWindowAlways(s);
}

void cmd_texton(EngineState& s) {
  SetWindowChipsVisible(s, 1);
  // The chips and this flag must both be set before the frame is composed, since it is built from
  // them.
  s.text.window.window_shown = 1;
  const PixelRect rect = GrownRect(WindowRect(s), 1);
  ComposeFrame(s, &rect);
  PerformEffect(s, WindowEffectArgument(s), &rect);
}

// Shows a change of characters_hidden, which DrawTextWindowLayer reads during composition; the
// caller must therefore set it first.
void RedrawWindow(EngineState& s) {
  const PixelRect rect = WindowRect(s);
  ComposeFrame(s, &rect);
  PerformEffect(s, WindowEffectArgument(s), &rect);
}

void cmd_texthide(EngineState& s) {
  s.text.window.characters_hidden = 1;
  RedrawWindow(s);
}

void cmd_textshow(EngineState& s) {
  s.text.window.characters_hidden = 0;
  RedrawWindow(s);
}

void cmd_textmode(EngineState& s) {
  const int32_t n = ReadExpression(s);
  // The window is taken away under the old mode, before the new one is stored. HideTextWindow
  // obeys the erase mode, so with erase mode 0 nothing is removed here.
  if (s.text.window.window_on) HideTextWindow(s);
  s.text.window.text_mode = n;
}

void cmd_textclear(EngineState& s) {
  // ClearTextWindow leaves the history alone, so the page is committed here before its characters
  // go.
  CommitHistoryPage(s);
  ClearTextWindow(s);
}

void cmd_menusetwindow(EngineState& s) {
  int32_t v[6];
  for (int i = 0; i < 6; ++i) {
    if (i) ExpectComma(s);
    v[i] = ReadExpression(s);
  }
  ExpectComma(s);
  const int32_t colour = ReadColour(s);
  // Checked before the style is touched, since DrawTextString later uses these sizes as they are.
  if (!GlyphSizeValid(v[0], v[1])) FatalErrorf(s, "エラー", "menusetwindowの文字の大きさ指定が間違っています。");
  MenuWindowStyle& m = s.text.menu_style;
  m.glyph_width = v[0];
  m.glyph_height = v[1];
  m.advance_x = v[2] + v[0];
  m.advance_y = v[3] + v[1];
  m.bold = v[4];
  m.shadow = v[5];
  // This is the tint laid over the whole screen behind a menu, not the colour of its text.
  m.colour = colour;
}

}  // namespace

// The handlers are local to this file, so a command can be reached by its script name only through
// its line here.
void RegisterTextWindowCommands(CommandTable& t) {
  BindCommand(t, "setwindow", cmd_setwindow);
  BindCommand(t, "setwindow2", cmd_setwindow2);
  BindCommand(t, "setwindow3", cmd_setwindow3);
  BindCommand(t, "windoweffect", cmd_windoweffect);
  BindCommand(t, "erasetextwindow", cmd_erasetextwindow);
  BindCommand(t, "windowback", cmd_windowback);
  BindCommand(t, "windowchip", cmd_windowchip);
  BindCommand(t, "textoff", cmd_textoff);
  BindCommand(t, "texton", cmd_texton);
  BindCommand(t, "texthide", cmd_texthide);
  BindCommand(t, "textshow", cmd_textshow);
  BindCommand(t, "textmode", cmd_textmode);
  BindCommand(t, "textclear", cmd_textclear);
  BindCommand(t, "menusetwindow", cmd_menusetwindow);
}
