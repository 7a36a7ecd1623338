#pragma once
// The in-game system actions: what the player's right click (or Escape) asks for in a click or
// page wait or a choice, and what systemcall and MorvSystemCall perform directly. The script
// chooses the right-click action in the define block (rmenu, rgosub, rlookback, roff; hiding
// the text window until a click by default).
#include <cstdint>

struct EngineState;

constexpr int32_t kRightClickAction = -1;
// The action codes the system menu and systemcall name.
constexpr int32_t kSystemActionHistory = 0;
constexpr int32_t kSystemActionHideWindow = 1;  // "windowerase": the text window hidden until a click

// action = kRightClickAction: the player's right click; 0 and above: that action code.
// Afterwards the caller gives up its wait when the right-click subroutine was started
// (s.subroutines.right_click_pending), a return to the title was asked for or a game was loaded.
void SystemAction(EngineState& s, int32_t action);
