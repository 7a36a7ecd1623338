/*
 * Draws buttons in their off and on states, for the start of a wait and for each change of hover.
 * Table buttons branch on their kind: picture buttons are copied between surfaces, sprite and
 * extended buttons change cell, and choice buttons are redrawn as text, as the page's text buttons
 * are. A sprite change only marks its area dirty, and nothing of it is shown until RefreshDirty
 * runs, so the action strings run in between and share the same refresh. Leaving a button and
 * entering the next are two separate SwitchButton calls, off first.
 */
#include "input/button_hover.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/message_pump.h"
#include "gfx/display_update.h"
#include "gfx/fill_copy.h"
#include "input/button_actions.h"
#include "input/button_table.h"
#include "text/text_window.h"

namespace {

void DirtySprite(EngineState& s, const Sprite& sprite) {
  if (IsLayerPluginSprite(sprite)) {
    AddDirtyScreen(s);
    return;
  }
  const PixelRect r = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

// The cell is clamped to those the picture has: asking for cell 1 of a one-cell sprite gives 0,
// and a count of 0 is treated as 1. The animation clock restarts and the sprite becomes visible,
// even if it was hidden before.
void SetSpriteCell(EngineState& s, Sprite& sprite, int32_t cell) {
  Surface& picture = sprite.picture;
  picture.cell = std::clamp(cell, 0, std::max(picture.cells, 1) - 1);
  picture.animation_start = NowMs(s);
  sprite.visible = 1;
  DirtySprite(s, sprite);
}

void RefreshDirty(EngineState& s) { DisplayUpdate(s, EffectArgument{1, 0, std::string()}); }

PixelRect EntryRect(const ButtonEntry& b) { return PixelRect{b.x, b.y, b.x2, b.y2}; }

void DrawChoiceButton(EngineState& s, const ButtonEntry& b, bool on) {
  if (b.choice < 0 || static_cast<size_t>(b.choice) >= s.choices.custom.size()) return;
  // The position goes in negated, so a button at 120, 80 passes -120 and -80, where DrawTextButton
  // passes a column and line of 0 or more.
  int32_t column = -b.x, line = -b.y;
  DrawTextString(s, s.choices.custom[static_cast<size_t>(b.choice)].text, column, line,
                 on ? s.choices.on_colour : s.choices.off_colour);
}

void SwitchTableButton(EngineState& s, const ButtonEntry& b, bool on) {
  switch (b.kind) {
    case ButtonKind::Picture:
      if (b.width <= 0 || b.height <= 0) return;
      if (on) {
        CopySurfaceRect(s.scene.screen_buffer, b.x, b.y, b.width, b.height, s.buttons.picture, b.source_x, b.source_y);
      } else {
        // Off puts back what the composition buffer holds at the same place, so no separate off
        // image is needed.
        CopySurfaceRect(s.scene.screen_buffer, b.x, b.y, b.width, b.height, s.scene.composition_buffer, b.x, b.y);
      }
      ShowScreenBufferArea(s, EntryRect(b));
      return;
    case ButtonKind::Sprite:
      if (Sprite* sprite = ButtonSprite(s, b)) SetSpriteCell(s, *sprite, on ? 1 : 0);
      RefreshDirty(s);
      return;
    case ButtonKind::Extended: {
      Sprite* sprite = ButtonSprite(s, b);
      if (sprite) {
        const bool several = sprite->picture.cells > 1;
        SetSpriteCell(s, *sprite, on && several ? 1 : 0);
      }
      // The default action runs on entering and on leaving; on entering, the button's own string
      // runs after it and so has the last word.
      RunButtonActions(s, s.buttons.default_action);
      if (on) RunButtonActions(s, b.action);
      RefreshDirty(s);
      return;
    }
    case ButtonKind::Choice:
      DrawChoiceButton(s, b, on);
      return;
  }
}

}  // namespace

bool AnyButtonHasActions(const EngineState& s) {
  for (const ButtonEntry& b : s.buttons.table)
    if (b.kind == ButtonKind::Extended && !b.action.empty()) return true;
  for (const TextButton& b : s.display.text_buttons)
    if (!b.action.empty()) return true;
  return false;
}

bool AnyChoiceButton(const EngineState& s) {
  return std::any_of(s.buttons.table.begin(), s.buttons.table.end(),
                     [](const ButtonEntry& b) { return b.kind == ButtonKind::Choice; });
}

void DrawTextButton(EngineState& s, int32_t index, int32_t colour) {
  if (index < 0 || static_cast<size_t>(index) >= s.display.text_buttons.size()) return;
  const TextButton& b = s.display.text_buttons[static_cast<size_t>(index)];
  const TextWindow& w = s.text.window;
  // Both advances are divisors below. With an origin of 10 and an advance of 20, a button at x1 50
  // starts in column 2.
  if (w.advance_x <= 0 || w.advance_y <= 0) return;
  // The button's cell, so that a button that wraps is drawn over both of its lines.
  int32_t column = (b.x1 - w.origin_x) / w.advance_x;
  int32_t line = (b.y1 - w.origin_y) / w.advance_y;
  if (column < 0 || line < 0) return;
  const std::string text = b.text;  // drawing must not read a table a redraw could change
  DrawTextString(s, text, column, line, colour);
}

void ShowButtonsForWait(EngineState& s, bool with_text_buttons) {
  for (const ButtonEntry& b : s.buttons.table) {
    if (b.kind != ButtonKind::Sprite && b.kind != ButtonKind::Extended) continue;
    if (Sprite* sprite = ButtonSprite(s, b)) SetSpriteCell(s, *sprite, 0);
  }
  if (with_text_buttons)
    for (size_t i = 0; i < s.display.text_buttons.size(); ++i)
      DrawTextButton(s, static_cast<int32_t>(i), s.text.link_colour1);
  // The sprites were set to cell 0 above, so the default action string starts from that state and
  // can still change it before the single refresh.
  if (AnyButtonHasActions(s)) RunButtonActions(s, s.buttons.default_action);
  RefreshDirty(s);
  for (const ButtonEntry& b : s.buttons.table)
    if (b.kind == ButtonKind::Choice) DrawChoiceButton(s, b, false);
}

void SwitchButton(EngineState& s, const ButtonHover& hover, bool on) {
  if (hover.kind == ButtonHover::Table) {
    if (hover.index < 0 || static_cast<size_t>(hover.index) >= s.buttons.table.size()) return;
    // The entry is copied because the action strings run with it; a reference into the table would
    // dangle if one of them changed the table.
    const ButtonEntry entry = s.buttons.table[static_cast<size_t>(hover.index)];
    SwitchTableButton(s, entry, on);
    return;
  }
  if (hover.kind != ButtonHover::Text) return;
  if (hover.index < 0 || static_cast<size_t>(hover.index) >= s.display.text_buttons.size()) return;
  DrawTextButton(s, hover.index, on ? s.text.link_colour2 : s.text.link_colour1);
  const std::string action = s.display.text_buttons[static_cast<size_t>(hover.index)].action;
  if (on) {
    // Entering a text button without an action string changes its colour and nothing else.
    if (action.empty()) return;
    RunButtonActions(s, s.buttons.default_action);
    RunButtonActions(s, action);
    RefreshDirty(s);
  } else if (AnyButtonHasActions(s)) {
    // Leaving runs the default string even if this button has no string of its own, as long as
    // some extended or text button has one.
    RunButtonActions(s, s.buttons.default_action);
    RefreshDirty(s);
  }
}
