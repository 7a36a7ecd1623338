// The display routine: one assembled text drawn into the text window, with its special
// characters, ruby, text buttons, line breaking, clickstr and the waits it hands over.
#include "text/display_text.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/scene_state.h"
#include "gfx/window_image.h"
#include "platform/sjis.h"
#include "script/call_stack.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "text/glyph_draw.h"
#include "text/history_log.h"
#include "text/line_breaking.h"
#include "text/ruby_draw.h"
#include "text/text_scene.h"
#include "text/text_waits.h"
#include "text/text_window.h"
#include "text/wait_modes.h"

namespace {

// The working state of one DisplayText call, handed to every helper below. x and y are the pixel
// position of the next character and run alongside the window's cursor_column and cursor_line;
// code that moves one has to move the other or call PlaceAtCursor.
struct DisplayCall {
  EngineState& s;
  const std::string& text;
  bool no_waits;
  const std::vector<int32_t>* positions;
  size_t pos = 0;
  int32_t x = 0, y = 0;
  bool english = false;
  bool instant = false;
  // Set when a character delay is cut short; delays stay off until the next wait that is taken.
  bool rest_at_once = false;
  bool page_just_cleared = false;
  // Set by "_" and used up by the next character drawn.
  bool no_clickstr = false;
  bool ruby = false;  // ruby is in effect for this text
  bool drawn = false;
  FontGlyphs* glyphs = nullptr;
  GlyphInk ink;
  // -1 equals no packed RGB colour, so the first UseColour builds the ink.
  int32_t ink_colour = -1;
  // The ruby group: "(" base "/" ruby ")".
  bool in_base = false;
  bool in_ruby_text = false;
  int32_t ruby_x = 0, ruby_y = 0;
  // How many pixels the ruby is longer than its base; half goes before the base and half after it.
  int32_t ruby_excess = 0;
  int32_t ruby_extent = 0;  // B: the base's extent in pixels
  size_t ruby_base_start = 0;
  size_t ruby_text_start = 0;
  // The text button being drawn: "<" [digits] text ">".
  bool in_button = false;
  TextButton button;

  DisplayCall(EngineState& state, const std::string& t, bool nw, const std::vector<int32_t>* p)
      : s(state), text(t), no_waits(nw), positions(p) {}
  // Reading past the end gives 0, so the parsers can look ahead without checking the length, and
  // every scan must stop at 0.
  unsigned char At(size_t i) const { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; }
};

TextWindow& Window(DisplayCall& c) { return c.s.text.window; }

int32_t RubyWidth(const EngineState& s) {
  int32_t u = 0, v = 0;
  RubyGlyphSize(s.text.ruby, s.text.window.glyph_width, s.text.window.glyph_height, u, v);
  return u;
}
int32_t RubyHeight(const EngineState& s) {
  int32_t u = 0, v = 0;
  RubyGlyphSize(s.text.ruby, s.text.window.glyph_width, s.text.window.glyph_height, u, v);
  return v;
}

// x, y of the cursor's cell. With ruby, the line leaves room above the characters; in ruby mode
// 2 the formula after a line break differs from the one at the start of a text.
void PlaceAtCursor(DisplayCall& c, bool after_break) {
  TextWindow& w = Window(c);
  // The cell position depends on vertical_active, so that flag has to be settled before this is
  // called.
  CellPosition(c.s, w.cursor_column, w.cursor_line, c.x, c.y);
  if (!c.ruby) return;
  if (w.vertical_active) {
    c.x += w.glyph_width - w.advance_x;
  } else if (c.s.text.ruby.mode2) {
    const int32_t rh = RubyHeight(c.s);
    c.y = after_break ? w.origin_y + w.cursor_line * (w.advance_y + rh) + rh : c.y + (w.advance_y - w.glyph_height) + rh;
  } else {
    c.y += w.advance_y - w.glyph_height;
  }
}

// The ink is rebuilt only when the colour differs from the last one, so this can be called for
// every character.
void UseColour(DisplayCall& c, int32_t colour) {
  if (colour == c.ink_colour) return;
  c.ink_colour = colour;
  c.ink = TextInk(c.s, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, Window(c).shadow != 0);
}

int32_t TextColour(const TextWindow& w) { return (w.red << 16) | (w.green << 8) | w.blue; }

void SetTextColour(TextWindow& w, int32_t colour) {
  w.red = (colour >> 16) & 0xFF;
  w.green = (colour >> 8) & 0xFF;
  w.blue = colour & 0xFF;
}

// Inside a button the link colour wins. A colour code there changes only the window's colour,
// which shows once the button has ended.
void CurrentColour(DisplayCall& c) { UseColour(c, c.in_button ? c.s.text.link_colour1 : TextColour(Window(c))); }

void MakeFont(DisplayCall& c) { c.glyphs = &GlyphsOf(c.s.text.glyphs, TextWindowFont(c.s)); }

// The window rectangle copied to the screen at once (instant texts, before a wait).
void ShowWindow(DisplayCall& c) {
  PixelRect r;
  if (WindowRectOnScreen(c.s, r)) ShowScreenBufferArea(c.s, r);
}

// Digits beyond kMaxDigits are passed over without being counted, and the value is capped at
// INT32_MAX. No digits give 0, so a caller that requires a number must check the first byte
// itself.
int32_t ReadDigits(DisplayCall& c) {
  int64_t v = 0;
  int digits = 0;
  while (c.At(c.pos) >= '0' && c.At(c.pos) <= '9') {
    if (digits++ < kMaxDigits) v = v * 10 + (c.At(c.pos) - '0');
    ++c.pos;
  }
  return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}

// Hands the wait to the textgosub routine: the script cursor is pushed and execution goes to
// the routine; the text ends.
void CallTextgosub(EngineState& s, int32_t kind, bool set_newline) {
  TextgosubState& g = s.textgosub;
  g.pending_wait_kind = kind;
  g.wait_pending = 1;
  // Tested before the push below, which would otherwise write past the last entry.
  if (s.calls.depth > kCallStackSize - 1) FatalErrorf(s, "スタックエラー", "textgosub処理のせいでスタックが溢れました。");
  if (set_newline) g.newline_after_wait = CursorByte(s.script) == '\n';
  // The depth is noted before the push, so it is the level the stack has again once the routine
  // has returned.
  g.textgosub_depth = s.calls.depth;
  // The cursor has to be saved before JumpToLabel moves it.
  s.calls.entries[s.calls.depth++] = s.script.cursor;
  g.in_textgosub = 1;
  s.dispatch.saving_on = 0;
  JumpToLabel(s, g.label);
}

// "@": true when the text ends here.
bool ClickWait(DisplayCall& c) {
  EngineState& s = c.s;
  // A wait that is not taken leaves everything as it was, and drawing goes on with the next
  // character.
  if (c.no_waits || s.display.skip_to_page_end || s.waits.one_page_at_a_time || Window(c).text_mode == 0) return false;
  // An instant text has not been copied to the screen yet, so without this the reader would wait
  // in front of the old picture.
  if (c.instant) ShowWindow(c);
  c.rest_at_once = false;
  if (s.textgosub.on) {
    CallTextgosub(s, 0, true);
    return true;
  }
  // RepeatInterruptedWait turns this back into a wait: 0 gives "@", 1 gives "\".
  s.subroutines.last_wait = 0;
  if (RunClickWait(s, 1, c.x, c.y) == TextWaitResult::EndText) return true;
  MakeFont(c);
  return false;
}

// "\": true when the text ends here.
bool PageWait(DisplayCall& c) {
  EngineState& s = c.s;
  TextWindow& w = Window(c);
  // A requested change of writing direction takes effect at the page's end. This and the end of
  // page skipping come before the return below, so they also happen when no wait is taken.
  w.vertical_active = w.vertical_requested;
  s.display.skip_to_page_end = 0;
  if (c.no_waits || w.text_mode == 0) return false;
  if (c.instant) ShowWindow(c);
  c.rest_at_once = false;
  // The page is not cleared on this path; the text ends with the page still standing.
  if (s.textgosub.on) {
    CallTextgosub(s, 1, false);
    return true;
  }
  s.subroutines.last_wait = 1;
  if (RunClickWait(s, 2, c.x, c.y) == TextWaitResult::EndText) return true;
  // The page goes into the history before the window is cleared.
  CommitHistoryPage(s);
  ClearTextWindow(s);
  // x and y still belong to the old page until they are taken from the window cursor again.
  PlaceAtCursor(c, false);
  c.page_just_cleared = true;
  MakeFont(c);
  return false;
}

// "{%n,value,$n,text}": assignments, nothing drawn.
void Assignments(DisplayCall& c) {
  EngineState& s = c.s;
  ++c.pos;
  for (;;) {
    unsigned char b = c.At(c.pos);
    while (b == ' ' || b == '\t' || b == '\n' || b == ',') b = c.At(++c.pos);
    if (b == '}') {
      ++c.pos;
      return;
    }
    if (b != '%' && b != '$') FatalErrorf(s, "エラー", "表示文中の{}の指定が間違っています。");
    ++c.pos;
    if (c.At(c.pos) < '0' || c.At(c.pos) > '9') FatalErrorf(s, "エラー", "表示文中の{}の指定が間違っています。");
    const int32_t n = ReadDigits(c);
    if (c.At(c.pos) != ',') FatalErrorf(s, "エラー", "表示文中の{}の指定が間違っています。");
    ++c.pos;
    std::string value;
    while (c.At(c.pos) != 0 && c.At(c.pos) != ',' && c.At(c.pos) != '}') {
      // A two-byte character is copied whole, because its second byte can have the same value as
      // "}" and would end the value early.
      if (IsSjisLeadByte(c.At(c.pos)) && c.At(c.pos + 1) != 0) value.push_back(static_cast<char>(c.At(c.pos++)));
      value.push_back(static_cast<char>(c.At(c.pos++)));
    }
    if (c.At(c.pos) == 0) FatalErrorf(s, "エラー", "表示文中の{}の指定が間違っています。");
    if (b == '%') {
      // ReadDigits never gives a negative number, so only the upper end needs a check.
      if (n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
      s.vars.num[n] = DecimalValue(value.c_str());
      ApplyIntLimits(s);
    } else {
      if (n >= kVariableCount) FatalErrorf(s, "エラー", "文字列変数番号が範囲外です。");
      s.vars.str[n] = value;
    }
  }
}

// "!d", "!w", "!s", "!sd" and a lone "!".
void Bang(DisplayCall& c) {
  EngineState& s = c.s;
  const unsigned char kind = c.At(c.pos + 1);
  // Only the "!" itself is passed over; the byte after it is read as ordinary text.
  if (kind != 'd' && kind != 'w' && kind != 's') {
    ++c.pos;
    return;
  }
  c.pos += 2;
  if (kind == 's' && c.At(c.pos) == 'd') {
    ++c.pos;
    if (!c.no_waits) s.waits.text_speed = s.waits.default_speed_flag ? s.waits.menu_speed_table[0] : -1;
    return;
  }
  // The digits are consumed even when waits are off, or they would be drawn as text.
  const int32_t value = ReadDigits(c);
  if (c.no_waits) return;
  if (kind == 's') {
    s.waits.text_speed = value;
    return;
  }
  if (c.instant) ShowWindow(c);
  RunTimedWait(s, value, kind == 'd');
}

// "<" [digits]: a text button starts; its characters are drawn in the first link colour.
void ButtonStart(DisplayCall& c) {
  EngineState& s = c.s;
  DisplayTextState& d = s.display;
  ++c.pos;
  TextButton b;
  if (c.At(c.pos) >= '0' && c.At(c.pos) <= '9') {
    b.number = ReadDigits(c);
    d.next_text_button_number = b.number;
  } else {
    b.number = d.next_text_button_number++;
  }
  b.x1 = c.x;
  b.y1 = c.y;
  // This looks ahead to copy the label without moving the read position; the characters themselves
  // are drawn later by the main loop.
  for (size_t i = c.pos; c.At(i) != 0 && c.At(i) != '>';) {
    const size_t n = IsSjisLeadByte(c.At(i)) && c.At(i + 1) != 0 ? 2 : 1;
    // Only the stored copy is limited, not the drawing. With 254 bytes held, a two-byte character
    // is left out whole rather than cut in half.
    if (b.text.size() + n <= kMaxTextButtonBytes) b.text.append(c.text, i, n);
    i += n;
  }
  c.button = b;
  c.in_button = true;
  CurrentColour(c);
}

// ">" of a text button.
void ButtonEnd(DisplayCall& c) {
  EngineState& s = c.s;
  const TextWindow& w = Window(c);
  ++c.pos;
  c.button.x2 = c.x - 1;
  // If the line wrapped after the button's last character, x is back at the line start and x2
  // falls left of the window. The right edge of the grid is used instead: with origin 20, advance
  // 26 and 10 columns, x2 goes from 19 to 279.
  if (c.button.x2 < w.origin_x) c.button.x2 = w.origin_x + w.advance_x * w.columns - 1;
  c.button.action.clear();
  if (s.display.text_buttons.size() < kMaxTextButtons) s.display.text_buttons.push_back(c.button);
  c.in_button = false;
  CurrentColour(c);
}

// "(": the start of a ruby group; room is made for a ruby wider than its base.
void RubyStart(DisplayCall& c) {
  EngineState& s = c.s;
  TextWindow& w = Window(c);
  AppendHistory(s, "(");
  ++c.pos;
  // Both scans step over two-byte characters whole, so a second byte is not taken for a delimiter.
  // Without a "/" the ruby count is 0 and no room is made.
  size_t slash = c.pos, close = c.pos;
  while (c.At(slash) != 0 && c.At(slash) != '/' && c.At(slash) != ')') slash += IsSjisLeadByte(c.At(slash)) ? 2 : 1;
  close = slash;
  if (c.At(close) == '/')
    while (c.At(close) != 0 && c.At(close) != ')') close += IsSjisLeadByte(c.At(close)) ? 2 : 1;
  const int32_t base = static_cast<int32_t>((slash - c.pos) / 2);
  const int32_t ruby_chars = c.At(slash) == '/' ? static_cast<int32_t>((close - slash - 1) / 2) : 0;
  int32_t excess = 0;
  if (w.vertical_active) {
    const int32_t extent = c.ruby ? ruby_chars * RubyHeight(s) : 0;
    if (base * w.glyph_height < extent) excess = extent - base * w.glyph_height;
    c.ruby_x = c.x;
    c.ruby_y = c.y;
    c.y += excess / 2;
  } else {
    // With glyphs and advance of 24 and ruby 12 wide, two base characters take 48 and five ruby
    // characters 60: the excess is 12, with 6 before the base and 6 after. With ruby off the
    // extent is 0, so the base keeps its normal place.
    const int32_t extent = c.ruby ? ruby_chars * RubyWidth(s) : 0;
    const int32_t line_end = w.origin_x + w.advance_x * w.columns;
    if (base * w.advance_x < extent) {
      // A group that would reach the line's end is moved to the next line before it starts, so
      // that ruby and base are not separated.
      if (c.x + w.advance_x + extent >= line_end) {
        WrapLine(s);
        PlaceAtCursor(c, true);
      }
      excess = extent - base * w.glyph_width;
    } else if (c.x + w.advance_x * (base + 1) >= line_end) {
      WrapLine(s);
      PlaceAtCursor(c, true);
    }
    // The group's start is kept before the shift, since the ruby is laid out from there and not
    // from the base.
    c.ruby_x = c.x;
    c.ruby_y = c.y;
    c.x += excess / 2;
  }
  c.ruby_excess = excess;
  c.ruby_base_start = c.pos;
  // From here "/" separates base and ruby instead of continuing the line.
  c.in_base = true;
}

// Draws one ruby group over the base extent B at the group's start.
void DrawRuby(DisplayCall& c, const std::string& ruby) {
  EngineState& s = c.s;
  const TextWindow& w = Window(c);
  const RubyInk ink{w.face_in_use, w.glyph_width, w.glyph_height, w.bold != 0, w.shadow != 0,
                    w.vertical_active != 0, w.red, w.green, w.blue};
  const PixelRect strip = DrawRubyGroup(s, RubyGroup{ruby, c.ruby_x, c.ruby_y, c.ruby_extent}, ink, s.screen,
                                        s.scene.screen_buffer, &s.text.layer);
  if (!c.instant && !IsEmptyRect(strip)) ShowScreenBufferArea(s, strip);
}

// ")": the ruby text is drawn over the base; the cursor moves on by the excess.
void RubyEnd(DisplayCall& c) {
  EngineState& s = c.s;
  TextWindow& w = Window(c);
  AppendHistory(s, ")");
  // Read before the flags are cleared; a ")" that closes no ruby text only goes to the history.
  const bool had_ruby = c.in_ruby_text;
  const size_t end = c.pos;
  ++c.pos;
  c.in_base = c.in_ruby_text = false;
  if (!had_ruby) return;
  std::string ruby = c.text.substr(c.ruby_text_start, end - c.ruby_text_start);
  // The cut falls on an even length, 98 bytes or 49 characters, so no character is split.
  if (ruby.size() > kMaxRubyTextBytes) ruby.resize(kMaxRubyTextBytes & ~size_t{1});
  DrawRuby(c, ruby);
  // The cursor counts whole cells only: an excess of 60 with an advance of 26 adds 2 columns.
  if (w.advance_x != 0) w.cursor_column += c.ruby_excess / w.advance_x;
  // RubyStart added the first half of the excess; this is the second.
  if (w.vertical_active) c.y += c.ruby_excess / 2;
  else c.x += c.ruby_excess / 2;
}

// EndOfText means that no complete pair of bytes was left. Left means that control went elsewhere,
// and the caller must stop at once without finishing the line.
enum class Drawn { Continue, EndOfText, Left };

// Steps 3 to 9 for the character at the read position.
Drawn DrawCharacter(DisplayCall& c) {
  EngineState& s = c.s;
  TextWindow& w = Window(c);
  DisplayTextState& d = s.display;
  if (w.text_mode == 0) FatalErrorf(s, "エラー！", "textmodeが非表示設定なのに文字を書こうとしました。");
  // The grid overflows only when a character is really drawn past its last line.
  if (CursorPastLastLine(s)) FatalErrorf(s, "エラー", "文字が枠をはみ出してしまいました。");
  // Checked before anything is drawn or consumed, against both the window's box and the screen.
  if (c.x < w.x1 || c.y < w.y1 || c.x + w.glyph_width >= w.x2 || c.x + w.glyph_width >= s.screen.width ||
      c.y + w.glyph_height >= w.y2 || c.y + w.glyph_height >= s.screen.height)
    FatalErrorf(s, "エラー！", "文字がウィンドウからはみ出ました");
  const unsigned char lead = c.At(c.pos), trail = c.At(c.pos + 1);
  // Every cell takes two bytes, so a single byte left at the end is not drawn.
  if (lead == 0 || trail == 0) return Drawn::EndOfText;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  AppendHistory(s, std::string_view(pair, 2));
  const bool skipping = SkipActive(s);
  const uint32_t start = c.instant || skipping ? 0 : NowMs(s);
  CurrentColour(c);
  DrawGlyph(s, *c.glyphs, c.ink, lead, trail, c.x, c.y, !c.instant);
  // Taken before the column moves on, so it is the cell of the character just drawn.
  CellPosition(s, w.cursor_column, w.cursor_line, w.last_x, w.last_y);
  c.drawn = true;
  c.pos += 2;

  if (!c.instant && !c.no_waits && !c.rest_at_once && !d.skip_to_page_end && !skipping) {
    // A delay cut short drops the delays up to the next wait taken, or up to the page's end with
    // clickskippage.
    if (RunCharacterDelay(s, start, EffectiveTextSpeed(s))) {
      c.rest_at_once = true;
      if (d.clickskippage) d.skip_to_page_end = 1;
    }
    if (s.run.restart_request || s.run.title_return_request) return Drawn::Left;
  }

  const Lookahead ahead = CollectLookahead(c.text, c.pos, c.english, s.text.no_end_chars);
  if (w.vertical_active) c.y += w.advance_y;
  else c.x += w.advance_x;
  ++w.cursor_column;
  // The count of following characters that may not be parted from this position; it makes the line
  // break earlier.
  const int32_t k = w.kinsoku_off ? 0 : CharactersKeptTogether(ahead, s.text.no_start_chars, s.text.no_end_chars);
  // With origin 0, advance 24 and 20 columns the last cell starts at 456. At x = 456 the line goes
  // on when k is 0, but wraps when k is 1 because 480 is past it.
  const bool past = w.vertical_active ? w.origin_y + w.advance_y * (w.lines - 1) < c.y + k * w.advance_y
                                      : w.origin_x + w.advance_x * (w.columns - 1) < c.x + k * w.advance_x;
  if (past) {
    WrapLine(s);
    PlaceAtCursor(c, true);
  }

  // clickstr: a wait after the chosen characters, unless a wait follows anyway, the next
  // character is one of them too, or "_" came before.
  const uint16_t code = static_cast<uint16_t>((lead << 8) | trail);
  const bool next_is_clickstr = !ahead.chars.empty() && InKinsokuList(d.clickstr_chars, ahead.chars[0]);
  const bool suppressed = c.no_clickstr;
  c.no_clickstr = false;
  if (ahead.wait_follows || next_is_clickstr || suppressed || !InKinsokuList(d.clickstr_chars, code))
    return Drawn::Continue;
  const int32_t grid_lines = w.vertical_active ? w.columns : w.lines;
  const bool click = w.cursor_line < grid_lines - d.clickstr_lines;
  if (s.textgosub.on && !c.no_waits) {
    // The rest of the text is read again from the script after the routine: the cursor goes
    // back to where the unread part was copied from. Where that cannot be named (the rest lies
    // inside an expanded value, or the text did not come from the script), the wait is not
    // taken, so that nothing is lost or shown twice.
    const int32_t back = c.positions && c.pos < c.positions->size() ? (*c.positions)[c.pos] : -1;
    if (back < 0) return Drawn::Continue;
    // These are the cases in which ClickWait declines. They must be caught before the cursor goes
    // back, or the rest would be drawn now and read again from the script.
    if (click && (d.skip_to_page_end || s.waits.one_page_at_a_time || w.text_mode == 0)) return Drawn::Continue;
    // This has to precede the wait, because CallTextgosub pushes the cursor as it stands.
    s.script.cursor = back;
  }
  return (click ? ClickWait(c) : PageWait(c)) ? Drawn::Left : Drawn::Continue;
}

}  // namespace

DisplayEnd DisplayText(EngineState& s, const std::string& text, bool no_waits, const std::vector<int32_t>* positions) {
  DisplayCall c(s, text, no_waits, positions);
  TextWindow& w = s.text.window;
  c.english = s.dispatch.english_mode != 0;
  // Ruby mode 2 makes room above the line only for texts that contain a "(".
  c.ruby = s.text.ruby.mode1 || (s.text.ruby.mode2 && text.find('(') != std::string::npos);
  // On an empty page a change of direction can take effect without a page wait. PlaceAtCursor
  // below needs both this and the ruby flag.
  if (w.cursor_column == 0 && w.cursor_line == 0) w.vertical_active = w.vertical_requested;
  MakeFont(c);
  s.display.text_length = static_cast<int32_t>(text.size() / 2);
  PlaceAtCursor(c, false);
  PixelRect on_screen;
  // With no part of the window to show, the text counts as finished and nothing in it is carried
  // out, not even assignments.
  if (!WindowRectOnScreen(s, on_screen)) return DisplayEnd::Finished;
  if (!w.window_on) ShowTextWindow(s);
  // Decided once for the whole text; a "!s" further on changes the speed but not this.
  c.instant = EffectiveTextSpeed(s) == 0;
  CurrentColour(c);

  bool line_break = true;
  for (;;) {
    const unsigned char b = c.At(c.pos);
    if (b == 0) break;
    if (c.in_ruby_text && b != ')') {
      // The ruby text is not drawn here; it goes to the history only.
      const size_t n = IsSjisLeadByte(b) && c.At(c.pos + 1) != 0 ? 2 : 1;
      AppendHistory(s, std::string_view(text).substr(c.pos, n));
      c.pos += n;
      continue;
    }
    if (b == '@') {
      ++c.pos;
      if (ClickWait(c)) return DisplayEnd::Left;
      continue;
    }
    if (b == '\\') {
      ++c.pos;
      if (PageWait(c)) return DisplayEnd::Left;
      continue;
    }
    if (b == '\t') {
      ++c.pos;
      continue;
    }
    bool ends = false;
    // In English mode the codes below are ordinary characters; only waits and tabs, handled above,
    // keep their meaning.
    switch (c.english ? 0 : b) {
      case ' ':
        ++c.pos;
        continue;
      case '!':
        Bang(c);
        // The timed wait may have ended in a restart or a return to the title, so the text must
        // not go on.
        if (s.run.restart_request || s.run.title_return_request) return DisplayEnd::Left;
        continue;
      case '#': {
        const int32_t colour = ParseColour(s, text.c_str() + c.pos + 1);
        // The "#" and six colour digits.
        c.pos += 7;
        SetTextColour(w, colour);
        if (!c.in_button) CurrentColour(c);
        continue;
      }
      case '&': {
        ++c.pos;
        const int32_t index = ReadDigits(c);
        // An index outside the table is ignored and the colour stays.
        if (index >= 0 && index < kColourTableSize) {
          SetTextColour(w, w.colour_table[index]);
          if (!c.in_button) CurrentColour(c);
        }
        continue;
      }
      case '(':
        RubyStart(c);
        continue;
      case '/':
        if (c.in_base) {
          AppendHistory(s, "/");
          // Two bytes make one base cell: 4 bytes with an advance of 24 and an excess of 12 give
          // 12 + 48 = 60.
          c.ruby_extent = c.ruby_excess + static_cast<int32_t>(c.pos - c.ruby_base_start) * w.advance_x / 2;
          c.in_base = false;
          c.in_ruby_text = true;
          c.ruby_text_start = c.pos + 1;
          ++c.pos;
          continue;
        }
        // The line continues with the next display line, on the same window line.
        if (c.At(c.pos + 1) != 0) FatalErrorf(s, "エラー", "表示文中の、/の次は改行文字でなければなりません。");
        ++c.pos;
        line_break = false;
        // The break below leaves only the switch; this flag ends the loop.
        ends = true;
        break;
      case ')':
        RubyEnd(c);
        continue;
      case '<':
        ButtonStart(c);
        continue;
      case '>':
        if (c.in_button) {
          ButtonEnd(c);
          continue;
        }
        // A ">" outside a button is drawn like any other character.
        break;
      case '_': {
        const unsigned char next = c.At(c.pos + 1);
        // Before a wait mark, "_" removes the wait together with itself.
        if (next == '@' || next == '\\') c.pos += 2;
        else {
          c.no_clickstr = true;
          ++c.pos;
        }
        continue;
      }
      case '{':
        Assignments(c);
        continue;
      default:
        break;
    }
    if (ends) break;
    const Drawn drawn = DrawCharacter(c);
    if (drawn == Drawn::Left) return DisplayEnd::Left;
    if (drawn == Drawn::EndOfText) {
      line_break = false;
      break;
    }
  }
  // At column 0 the last character has already wrapped the line, and another break would leave an
  // empty one.
  if (line_break && !c.page_just_cleared && w.cursor_column != 0) NewLine(s);
  // Nothing needs copying when no character was drawn.
  if (c.instant && c.drawn) ShowWindow(c);
  return DisplayEnd::Finished;
}
