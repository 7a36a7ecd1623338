#pragma once
// Drawing the buttons of a button wait: the state every button is shown in when the wait
// starts, and switching the hovered button on and off. Only the button that changes is redrawn;
// sprite and action-string changes recompose the DirtyRect alone.
#include <cstdint>

struct EngineState;

// What the pointer is over: nothing, a ButtonTable entry or a text button of the page.
struct ButtonHover {
  enum Kind { None, Table, Text } kind = None;
  int32_t index = -1;
  bool operator==(const ButtonHover&) const = default;
};

// True when an extended button or a text button has an action string: the default action
// string then runs whenever a hover ends.
bool AnyButtonHasActions(const EngineState& s);
// The start of a wait: sprite buttons in cell 0 and visible, text buttons (when they take part)
// in the first link colour, the default action string when any button has actions, choice
// buttons in the off colour; the changes recomposed and shown.
void ShowButtonsForWait(EngineState& s, bool with_text_buttons);
// Switches a hovered button off (on = false) or on.
void SwitchButton(EngineState& s, const ButtonHover& hover, bool on);
// Redraws a text button of the page in the colour (0xRRGGBB).
void DrawTextButton(EngineState& s, int32_t index, int32_t colour);
// True when the table holds choice buttons.
bool AnyChoiceButton(const EngineState& s);
