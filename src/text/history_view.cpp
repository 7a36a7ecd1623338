/*
 * Shows the committed history pages in the text window and turns them until the player closes the
 * view. OpenHistoryView draws the newest page and runs the polling loop, then composes the
 * ordinary frame again. Wheel, clicks and keys all end in Older or Newer, which go through TurnTo
 * to DrawPage; pointer moves reach DrawPage through HoverAt. DrawPage composes the window first
 * and then lays the page's text over it, so the text has to be drawn again after every compose.
 * The page number and the hovered button are kept in one HistoryView for the whole session.
 */
#include "text/history_view.h"

#include <algorithm>
#include <string>

#include "app/engine_state.h"
#include "sound/sound_channels.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/blit_plain.h"
#include "gfx/compose.h"
#include "input/choice_menu.h"
#include "gfx/effect.h"
#include "gfx/load_picture.h"
#include "gfx/scene_state.h"
#include "gfx/window_image.h"
#include "platform/sjis.h"
#include "text/glyph_draw.h"
#include "text/history_log.h"
#include "text/ruby_draw.h"
#include "text/text_scene.h"
#include "text/text_waits.h"
#include "text/text_window.h"

namespace {

constexpr uint32_t kKeyRepeatMs = 125;

// Up leads to an older page and Down to a newer one. None also covers a pointer over a button
// whose direction has no page left.
enum class Hover { None, Up, Down };

struct HistoryView {
  EngineState& s;
  int32_t page = 1;  // 1 = the newest committed page
  Hover hover = Hover::None;
  explicit HistoryView(EngineState& state) : s(state) {}
  // Pages count from 1 to page_count, so with three committed pages page 3 has no older one and
  // page 1 no newer one.
  bool OlderExists() const { return page < s.history.page_count; }
  bool NewerExists() const { return page > 1; }
};

HistoryViewSettings& Settings(EngineState& s) { return s.lookback; }

// A button sprite, or null for a number outside the first family.
Sprite* ButtonSprite(EngineState& s, int32_t n) {
  if (n < 0 || n >= kSpriteCount) return nullptr;
  return &s.sprites.first[static_cast<size_t>(n)];
}

// Corners are inclusive: a cell 20 wide at x = 100 covers 100 to 119. The width is that of the
// visible cell, not of the whole picture.
PixelRect PictureRect(const Surface& p, int32_t x, int32_t y) {
  return PixelRect{x, y, x + VisibleCellWidth(p) - 1, y + p.dib.height - 1};
}

// The right edge falls one pixel short of x2: with x2 = 600 and a picture 20 wide it covers 580 to
// 599.
PixelRect UpPictureRect(EngineState& s, const Surface& p) {
  const TextWindow& w = s.text.window;
  return PictureRect(p, w.x2 - VisibleCellWidth(p), w.y1);
}

PixelRect DownPictureRect(EngineState& s, const Surface& p) {
  const TextWindow& w = s.text.window;
  return PictureRect(p, w.x2 - VisibleCellWidth(p), w.y2 - p.dib.height);
}

PixelRect SpriteRect(const Sprite& sp) { return PictureRect(sp.picture, sp.x, sp.y); }

bool Inside(const PixelRect& r, int32_t x, int32_t y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

// Where the button under the pointer leads, when that way exists.
Hover ButtonAt(HistoryView& v, int32_t x, int32_t y) {
  EngineState& s = v.s;
  HistoryViewSettings& h = Settings(s);
  // Both start as empty rectangles (x2 below x1), which no point is inside, so a sprite number out
  // of range gives a button that cannot be hit.
  PixelRect up{0, 0, -1, -1}, down{0, 0, -1, -1};
  if (h.sprite_buttons) {
    if (Sprite* sp = ButtonSprite(s, h.up_sprite)) up = SpriteRect(*sp);
    if (Sprite* sp = ButtonSprite(s, h.down_sprite)) down = SpriteRect(*sp);
  } else {
    // The normal pictures give the hit areas even while a highlighted one is drawn, so
    // highlighting cannot move the edge under the pointer.
    up = UpPictureRect(s, h.up_off);
    down = DownPictureRect(s, h.down_off);
  }
  // Up is tested first and wins where the two areas overlap.
  if (v.OlderExists() && Inside(up, x, y)) return Hover::Up;
  if (v.NewerExists() && Inside(down, x, y)) return Hover::Down;
  return Hover::None;
}

// Cell 1 of the sprite's picture is the highlighted look and cell 0 the normal one.
void SetSpriteButton(Sprite* sp, bool visible, bool hovered) {
  if (!sp) return;
  sp->visible = visible ? 1 : 0;
  sp->picture.cell = hovered ? 1 : 0;
}

// The area a redraw composes again: the window (with the two pixels its picture may reach past
// it) and the button sprites, cut to the screen.
PixelRect RedrawArea(EngineState& s) {
  PixelRect area = GrownRect(WindowRect(s), 2);
  HistoryViewSettings& h = Settings(s);
  if (h.sprite_buttons) {
    for (int32_t n : {h.up_sprite, h.down_sprite}) {
      Sprite* sp = ButtonSprite(s, n);
      if (sp && HasPicture(sp->picture)) area = UniteRects(area, SpriteRect(*sp));
    }
  }
  return IntersectRects(area, FullRect(s.screen.width, s.screen.height));
}

// The page's characters laid out as display text lays them out, without the line-breaking
// rule, in the history colour, straight onto the ScreenBuffer (the TextLayer keeps the current
// page).
struct PageLayout {
  EngineState& s;
  const TextWindow& w;
  bool ruby = false;
  int32_t column = 0, line = 0;
  int32_t x = 0, y = 0;
  int32_t red, green, blue;
  CellFont font;
  GlyphStyle style;
  PixelRect window;
  // The ruby group being read.
  bool in_base = false, in_ruby_text = false;
  // ruby_x and ruby_y keep the group's start from before the base is shifted. The excess is how
  // many pixels the ruby is longer than its base, and the extent is the length handed to
  // DrawRubyGroup.
  int32_t ruby_x = 0, ruby_y = 0, ruby_excess = 0, ruby_extent = 0;
  size_t base_start = 0, ruby_text_start = 0;

  // The colour is packed as 0xRRGGBB: 0xFFFF40 gives red 255, green 255, blue 64.
  PageLayout(EngineState& state, int32_t colour)
      : s(state),
        w(state.text.window),
        red((colour >> 16) & 0xFF),
        green((colour >> 8) & 0xFF),
        blue(colour & 0xFF),
        font(TextWindowFont(state)),
        style{w.glyph_width, w.glyph_height, w.advance_x, w.advance_y, w.bold, w.shadow},
        window(WindowRect(state)) {}

  int32_t RubyWidth() const {
    int32_t u = 0, v = 0;
    RubyGlyphSize(s.text.ruby, w.glyph_width, w.glyph_height, u, v);
    return u;
  }
  int32_t RubyHeight() const {
    int32_t u = 0, v = 0;
    RubyGlyphSize(s.text.ruby, w.glyph_width, w.glyph_height, u, v);
    return v;
  }

  // The cursor's cell, with the room ruby takes above a line.
  void Place(bool after_break) {
    CellPosition(s, column, line, x, y);
    if (!ruby) return;
    if (w.vertical_active) {
      x += w.glyph_width - w.advance_x;
    } else if (s.text.ruby.mode2) {
      const int32_t rh = RubyHeight();
      y = after_break ? w.origin_y + line * (w.advance_y + rh) + rh : y + (w.advance_y - w.glyph_height) + rh;
    } else {
      y += w.advance_y - w.glyph_height;
    }
  }

  void Break() {
    ++line;
    column = 0;
    Place(true);
  }

  // Measures the whole group ahead of drawing, because the shift of the base and a possible line
  // break must be settled before its first character. The reader at() gives 0 past the end, which
  // stops both scans when a mark is missing.
  void RubyStart(const std::string& text, size_t pos) {
    auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    size_t slash = pos;
    while (at(slash) != 0 && at(slash) != '/' && at(slash) != ')') slash += IsSjisLeadByte(at(slash)) ? 2 : 1;
    size_t close = slash;
    if (at(close) == '/')
      while (at(close) != 0 && at(close) != ')') close += IsSjisLeadByte(at(close)) ? 2 : 1;
    // A lead byte at the very end carries the scan one past the text, hence the clamp to its size.
    // Two bytes count as one character.
    const int32_t base = static_cast<int32_t>((std::min(slash, text.size()) - pos) / 2);
    const int32_t ruby_chars = at(slash) == '/' ? static_cast<int32_t>((std::min(close, text.size()) - slash - 1) / 2) : 0;
    int32_t excess = 0;
    if (w.vertical_active) {
      // With ruby off the extent is 0, so the base is neither shifted nor widened.
      const int32_t extent = ruby ? ruby_chars * RubyHeight() : 0;
      if (base * w.glyph_height < extent) excess = extent - base * w.glyph_height;
      ruby_x = x;
      ruby_y = y;
      y += excess / 2;
    } else {
      const int32_t extent = ruby ? ruby_chars * RubyWidth() : 0;
      const int32_t line_end = w.origin_x + w.advance_x * w.columns;
      // Two base characters with advance and glyph width 24 take 48 pixels; five ruby characters
      // of 12 take 60. The excess is 12, and the base starts 6 pixels further right.
      if (base * w.advance_x < extent) {
        // The group moves to the next line whole when it would reach the line's end. With origin
        // 40, 20 columns of 24 end at 520; at x = 448 the sum 448 + 24 + 60 = 532 forces the
        // break.
        if (x + w.advance_x + extent >= line_end) Break();
        excess = extent - base * w.glyph_width;
      } else if (x + w.advance_x * (base + 1) >= line_end) {
        Break();
      }
      // Taken after a possible Break, which moves the cursor, and before the shift, since the ruby
      // starts at the group's own edge.
      ruby_x = x;
      ruby_y = y;
      x += excess / 2;
    }
    ruby_excess = excess;
    base_start = pos;
    in_base = true;
  }

  // A group closed without '/' has no ruby to draw and no excess to add, and a stray ')' has no
  // effect on the cursor.
  void RubyEnd(const std::string& text, size_t end) {
    const bool had_ruby = in_ruby_text;
    in_base = in_ruby_text = false;
    if (!had_ruby) return;
    std::string ruby_text = text.substr(ruby_text_start, end - ruby_text_start);
    // Masking the lowest bit keeps the cut length even, so no two-byte character is split.
    if (ruby_text.size() > kMaxRubyTextBytes) ruby_text.resize(kMaxRubyTextBytes & ~size_t{1});
    const RubyInk ink{w.face_in_use, w.glyph_width, w.glyph_height, w.bold != 0, w.shadow != 0,
                      w.vertical_active != 0, red, green, blue};
    DrawRubyGroup(s, RubyGroup{ruby_text, ruby_x, ruby_y, ruby_extent}, ink, s.screen, s.scene.screen_buffer, nullptr);
    if (w.advance_x != 0) column += ruby_excess / w.advance_x;
    // The second half of the excess follows the base, so the next character starts beyond the
    // ruby: an excess of 12 gives 6 before and 6 after.
    if (w.vertical_active) y += ruby_excess / 2;
    else x += ruby_excess / 2;
  }

  void Character(unsigned char lead, unsigned char trail) {
    const PixelRect cell{x, y, x + w.glyph_width - 1, y + w.glyph_height - 1};
    // A cell wholly outside the window is not drawn, but the cursor still advances, so the
    // characters after it keep their places.
    if (!IsEmptyRect(IntersectRects(cell, window)))
      DrawCellCharacter(s, font, style, 0, lead, trail, x, y, red, green, blue, s.scene.screen_buffer, nullptr);
    if (w.vertical_active) y += w.advance_y;
    else x += w.advance_x;
    ++column;
    // Breaks once the cursor has passed the last cell's start. With origin 40, advance 24 and 20
    // columns that start is 496, and the twentieth character leaves x at 520.
    const bool past = w.vertical_active ? w.origin_y + w.advance_y * (w.lines - 1) < y
                                        : w.origin_x + w.advance_x * (w.columns - 1) < x;
    if (past) Break();
  }

  void Draw(const std::string& text) {
    // In mode2 alone, a page without any '(' gets no room for ruby.
    ruby = s.text.ruby.mode1 || (s.text.ruby.mode2 && text.find('(') != std::string::npos);
    Place(false);
    for (size_t pos = 0; pos < text.size();) {
      const unsigned char b = static_cast<unsigned char>(text[pos]);
      if (b == 0) break;
      // Ruby text is only stepped over here; RubyEnd draws it in one piece at the ')'.
      if (in_ruby_text && b != ')') {
        pos += IsSjisLeadByte(b) ? 2 : 1;
        continue;
      }
      // A backslash ends a line like a line feed. The second byte of a two-byte character can have
      // the same value but never arrives here, since such characters are consumed whole.
      if (b == '\n' || b == '\\') {
        ++pos;
        Break();
      } else if (b == '(') {
        ++pos;
        RubyStart(text, pos);
      } else if (b == '/' && in_base) {
        // The base's width plus the excess: four bytes at advance 24 make 48, and with an excess
        // of 12 the extent is 60.
        ruby_extent = ruby_excess + static_cast<int32_t>(pos - base_start) * w.advance_x / 2;
        in_base = false;
        in_ruby_text = true;
        ruby_text_start = ++pos;
      } else if (b == ')') {
        RubyEnd(text, pos);
        ++pos;
      } else if (IsSjisLeadByte(b) && pos + 1 < text.size() && text[pos + 1] != 0) {
        Character(b, static_cast<unsigned char>(text[pos + 1]));
        pos += 2;
      } else {
        // Other single-byte characters, and a lead byte with no second byte, are passed over
        // undrawn.
        ++pos;
      }
    }
  }
};

void DrawButtonPictures(HistoryView& v) {
  EngineState& s = v.s;
  HistoryViewSettings& h = Settings(s);
  if (v.OlderExists()) {
    Surface& p = v.hover == Hover::Up ? h.up_on : h.up_off;
    const PixelRect r = UpPictureRect(s, p);
    DrawSurface(s, p, s.scene.screen_buffer, nullptr, r.x1, r.y1);
  }
  if (v.NewerExists()) {
    Surface& p = v.hover == Hover::Down ? h.down_on : h.down_off;
    const PixelRect r = DownPictureRect(s, p);
    DrawSurface(s, p, s.scene.screen_buffer, nullptr, r.x1, r.y1);
  }
}

// The window recomposed without the current page's characters, then page v.page over it and
// the buttons. The first page comes with the window effect, later ones at once.
void DrawPage(HistoryView& v, bool first) {
  EngineState& s = v.s;
  HistoryViewSettings& h = Settings(s);
  // The sprites' state must be set before composing, while the button pictures are drawn
  // afterwards, straight onto the ScreenBuffer.
  if (h.sprite_buttons) {
    SetSpriteButton(ButtonSprite(s, h.up_sprite), v.OlderExists(), v.hover == Hover::Up);
    SetSpriteButton(ButtonSprite(s, h.down_sprite), v.NewerExists(), v.hover == Hover::Down);
  }
  const PixelRect area = RedrawArea(s);
  if (first) {
    HideTextWindow(s);
    s.text.window.window_shown = 1;
    ComposeFrame(s, nullptr);
    const PixelRect window = GrownRect(WindowRect(s), 2);
    PerformEffect(s, WindowEffectArgument(s), &window);
    // The window effect is limited to the window's rectangle, and sprite buttons may stand outside
    // it, so their area is brought up separately.
    if (h.sprite_buttons && !IsEmptyRect(area)) PerformEffect(s, InstantEffect(), &area);
  } else if (!IsEmptyRect(area)) {
    ComposeFrame(s, &area);
    PerformEffect(s, InstantEffect(), &area);
  }
  // Without such a page the window stays empty of text, but the buttons are still handled.
  if (const std::string* text = HistoryPageText(s, v.page)) PageLayout(s, h.colour).Draw(*text);
  if (!h.sprite_buttons) DrawButtonPictures(v);
  ShowScreenBufferArea(s, GrownRect(WindowRect(s), 2));
}

void PlayPageTurnSound(EngineState& s) {
  if (Settings(s).page_turn_sound.empty()) return;
  PlaySystemSound(s, Settings(s).page_turn_sound);
}

// The page is set first because ButtonAt depends on it. Reaching the oldest page under a resting
// pointer thus clears the Up highlight without any mouse move.
void TurnTo(HistoryView& v, int32_t page) {
  v.page = page;
  v.hover = ButtonAt(v, v.s.app.mouse_x, v.s.app.mouse_y);
  PlayPageTurnSound(v.s);
  DrawPage(v, false);
}

// At the oldest page nothing happens: no sound and no redraw.
void Older(HistoryView& v) {
  if (v.OlderExists()) TurnTo(v, v.page + 1);
}
void Newer(HistoryView& v) {
  if (v.NewerExists()) TurnTo(v, v.page - 1);
}

// Redraws only when the hovered button changes, not for every pointer move.
void HoverAt(HistoryView& v, int32_t x, int32_t y) {
  const Hover now = ButtonAt(v, x, y);
  if (now == v.hover) return;
  v.hover = now;
  DrawPage(v, false);
}

// The message just dispatched; false when it ends the view.
bool HandleMessage(HistoryView& v) {
  EngineState& s = v.s;
  switch (s.app.last_message) {
    case MessageKind::MouseMove:
      HoverAt(v, s.app.mouse_x, s.app.mouse_y);
      return true;
    case MessageKind::MouseWheel: {
      const int32_t delta = s.app.last_wheel_delta;
      s.app.last_wheel_delta = 0;  // used up here, so that no wait sees it again
      // One message turns one page, however large the delta.
      if (delta > 0) Older(v);
      else if (delta < 0) Newer(v);
      return true;
    }
    case MessageKind::LButtonUp:
      // A release on a usable button turns the page. Anywhere else, including on a button whose
      // direction has run out, it ends the view.
      switch (ButtonAt(v, s.input.mouse_x, s.input.mouse_y)) {
        case Hover::Up: Older(v); return true;
        case Hover::Down: Newer(v); return true;
        case Hover::None: return false;
      }
      return false;
    case MessageKind::RButtonUp:
      return false;
    default:
      return true;
  }
}

// The page keys: a press turns at once, a key held turns again every 125 ms.
struct KeyRepeat {
  bool held = false;
  uint32_t last_ms = 0;
  bool Due(EngineState& s, bool down) {
    // Seeing the key up rearms it, so the next press turns at once without waiting out the
    // interval.
    if (!down) {
      held = false;
      return false;
    }
    const uint32_t now = NowMs(s);
    // The unsigned difference stays right when the millisecond counter wraps. A press at 1000
    // turns, a poll at 1100 is too early, and one at 1125 turns again.
    if (held && now - last_ms < kKeyRepeatMs) return false;
    held = true;
    last_ms = now;
    return true;
  }
};

void RunViewLoop(HistoryView& v) {
  EngineState& s = v.s;
  // A release still queued from before the view opened would otherwise end it at once.
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::Char);
  // A move at the pointer's place shows a button already under it highlighted (not with
  // mode_pelune).
  if (!s.buttons.no_pointer_post) {
    PlatformMessage move;
    move.kind = MessageKind::MouseMove;
    s.platform->GetMousePosition(move.x, move.y);
    PostEngineMessage(s, move);
  }
  KeyRepeat older_key, newer_key;
  while (!WaitGivenUp(s)) {
    if (PumpMessageOrSleep(s) && !HandleMessage(v)) return;
    // Asked again because pumping can itself bring about the state that gives up the wait.
    if (WaitGivenUp(s)) return;
    // Waits for Escape to be let go before leaving, so the same press is not still down for the
    // code that runs next.
    if (s.platform->IsKeyDown(kVkEscape)) {
      while (s.platform->IsKeyDown(kVkEscape) && !WaitGivenUp(s)) PumpMessageOrSleep(s);
      return;
    }
    // Page Up and the up arrow share one timer, so holding both turns no faster.
    if (older_key.Due(s, s.platform->IsKeyDown(kVkPrior) || s.platform->IsKeyDown(kVkUp))) Older(v);
    if (newer_key.Due(s, s.platform->IsKeyDown(kVkNext) || s.platform->IsKeyDown(kVkDown))) Newer(v);
  }
}

void LoadButtonPicture(EngineState& s, Surface& surface, const char* name) {
  const int32_t previous = s.pictures.dummy_on_miss;
  s.pictures.dummy_on_miss = 1;
  LoadPicture(s, surface, name);
  s.pictures.dummy_on_miss = previous;
}

}  // namespace

void ResetHistoryViewForCycle(EngineState& s) {
  HistoryViewSettings& h = s.lookback;
  h.colour = 0xFFFF40;
  // Cleared so that LoadHistoryButtonsForCycle loads the default pictures again unless the flag is
  // set in between.
  h.buttons_given = 0;
  h.sprite_buttons = 0;
  h.up_sprite = 0;
  h.down_sprite = 0;
  h.page_turn_sound.clear();
}

void LoadHistoryButtonsForCycle(EngineState& s) {
  HistoryViewSettings& h = s.lookback;
  if (h.buttons_given) return;
  LoadButtonPicture(s, h.up_on, "uoncur.bmp");
  LoadButtonPicture(s, h.up_off, "uoffcur.bmp");
  LoadButtonPicture(s, h.down_on, "doncur.bmp");
  LoadButtonPicture(s, h.down_off, "doffcur.bmp");
}

int32_t OpenHistoryView(EngineState& s) {
  if (s.history.page_count == 0) {
    // The fifth menu sound of menuselectvoice says there is nothing to look back on.
    PlayChoiceSound(s, s.choices.menu_sounds.fifth);
    return 0;
  }
  TextWindow& w = s.text.window;
  // Read before DrawPage, which hides the window and so may change it.
  const bool was_on = w.window_on != 0;
  s.text.lookback_active = 1;
  HistoryView v(s);
  // Worked out before the first draw, so a button already under the pointer appears highlighted
  // from the start.
  v.hover = ButtonAt(v, s.app.mouse_x, s.app.mouse_y);
  DrawPage(v, true);
  RunViewLoop(v);

  // Cleared before the closing compose, so that the frame is no longer composed as part of the
  // view.
  s.text.lookback_active = 0;
  if (was_on) HideTextWindow(s);
  w.window_shown = 1;
  HistoryViewSettings& h = Settings(s);
  // The sprite buttons must be hidden before the compose below, or they would remain in the
  // restored frame.
  if (h.sprite_buttons) {
    SetSpriteButton(ButtonSprite(s, h.up_sprite), false, false);
    SetSpriteButton(ButtonSprite(s, h.down_sprite), false, false);
  }
  ComposeFrame(s, nullptr);
  PerformEffect(s, WindowEffectArgument(s), nullptr);
  // The click, right click or key that closed the view is used up with it: the wait that
  // opened it goes on.
  RemovePendingMessages(s, MessageKind::LButtonUp);
  s.input.click = 0;
  s.input.right_click = 0;
  return 1;
}
