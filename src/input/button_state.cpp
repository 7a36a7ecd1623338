/*
 * Puts the button settings back to their defaults at three depths. ResetButtonDefinitions is the
 * common base, and the other two call it first and then clear what it leaves alone. A new field of
 * ButtonState has to be added to the right one by hand, as the fields are reset singly.
 */
#include "input/button_state.h"

#include "app/engine_state.h"

void ResetButtonDefinitions(EngineState& s) {
  ButtonState& b = s.buttons;
  b.table.clear();
  ResetSurface(b.picture);
  b.picture_name.clear();
  b.text_buttons_in_waits = 1;
  b.default_action.clear();
  // Only numbers above the mask take part, so -1 admits 0 and up.
  b.mask = -1;
  b.mouseover_min = -1;
  b.mouseover_max = -1;
  b.press_mode = 0;
  b.transparent_hit = 0;
  b.area = 0;
  b.keys = ButtonKeyOptions{};
  b.timeout_ms = -1;
  b.timeout_waits_for_voice = 0;
  b.last_wait_ms = 0;
  b.hovered_text_button = -1;
  // The keys getenter and getfunction took from the window's own handling go back to it.
  s.input.enter_reserved = 0;
  s.input.function_keys_reserved = 0;
}

void ResetButtonsForCycle(EngineState& s) {
  ResetButtonDefinitions(s);
  ButtonState& b = s.buttons;
  b.escape_and_space = 0;
  b.wheel = 0;
  b.no_window_erase = 0;
  b.no_pointer_post = 0;
  b.sprite_set = SpriteButtonSet{};
}

void ResetButtonsForExecution(EngineState& s) {
  ResetButtonDefinitions(s);
  s.buttons.sprite_set = SpriteButtonSet{};
}
