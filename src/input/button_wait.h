#pragma once
// The button wait of btnwait, btnwait2, textbtnwait and selectbtnwait: highlights the button
// under the pointer and returns the clicked button's number, 0 for a click outside every
// button, or a negative code for a key, the wheel, a right click or a time-out:
//   -1 right click            -2 time-out, or the wheel away from the player with usewheel
//   -3 wheel towards the player  -4 the pointer entered the btnarea region
//   -5 time-out with usewheel  -10 Escape  -11 Space  -12 Page Up  -13 Page Down
//   -19 Enter  -20 Tab  -21 ... -32 F1 ... F12  -40 ... -43 Up, Right, Down, Left
//   -50 Insert  -51 ... -53 Z, X, C  -60 skip mode changed  -61 auto mode changed
#include <cstdint>

struct EngineState;

enum class ButtonWaitMode {
  Plain,   // btnwait, btnwait2: the text window is taken away first (unless btnnowindowerase)
  Text,    // textbtnwait: skip and auto mode end the wait with 0
  Select,  // selectbtnwait: as text mode for skip mode off; the text window stays
};

int32_t RunButtonWait(EngineState& s, ButtonWaitMode mode);

// The key codes the wait reads while the window is in front (virtual-key codes, mouse buttons
// included). Exposed for the sprite-button wait, which reads the same keys.
bool ButtonKeyDown(EngineState& s, int32_t vk);
