#include "save/system_action.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/compose.h"
#include "gfx/effect.h"
#include "app/message_pump.h"
#include "text/animation_tick.h"
#include "text/text_scene.h"
#include "text/text_waits.h"
#include "text/text_window.h"
#include "save/system_menu_state.h"
#include "text/history_view.h"

void ResetSystemMenuForCycle(EngineState& s) { s.system_menu.right_click_action = kRightClickHidesWindow; }

namespace {

// The whole screen composed again and brought to the window with the text window's effect.
void ShowWholeScreen(EngineState& s) {
  ComposeFrame(s, nullptr);
  PerformEffect(s, WindowEffectArgument(s), nullptr);
}

bool SpaceOrEscapeDown(EngineState& s) {
  return s.platform->IsKeyDown(kVkSpace) || s.platform->IsKeyDown(kVkEscape);
}

// The default right click: the text window (and its chips) goes away so that the player can
// look at the picture, until a click, a right click, Space or Escape brings it back. That input
// is used up here; the wait the right click came from goes on.
void HideWindowUntilClick(EngineState& s) {
  TextWindow& w = s.text.window;
  if (!w.window_on) return;
  const int32_t shown = w.window_shown;
  w.window_shown = 0;
  SetWindowChipsVisible(s, 0);
  s.scene.window_hidden_by_player = true;
  ComposeFrame(s, nullptr);
  s.scene.window_hidden_by_player = false;
  PerformEffect(s, WindowEffectArgument(s), nullptr);
  RemovePendingMessages(s, MessageKind::LButtonUp);
  RemovePendingMessages(s, MessageKind::LButtonDown);
  if (WaitGivenUp(s)) return;
  s.input.right_click = 0;
  for (;;) {
    if (PumpMessageOrSleep(s) &&
        (s.input.click || s.input.right_click || (s.platform->IsForeground() && SpaceOrEscapeDown(s))))
      break;
    RunAnimationTick(s);
    if (WaitGivenUp(s)) return;
  }
  while (SpaceOrEscapeDown(s) && !WaitGivenUp(s)) PumpMessageOrSleep(s);
  s.input.right_click = 0;
  s.input.click = 0;
  w.window_shown = shown;
  RemovePendingMessages(s, MessageKind::LButtonUp);
  SetWindowChipsVisible(s, 1);
  ShowWholeScreen(s);
}

}  // namespace

void SystemAction(EngineState& s, int32_t action) {
  const int32_t mode = s.system_menu.right_click_action;
  if (action == kRightClickAction && mode == kRightClickNothing) return;
  // TODO(save): the right-click enable flag (rmode), the menu mode that refuses a second action,
  // and the right-click subroutine.
  if (mode == kRightClickSubroutine && action != kRightClickAction) return;
  if (mode == kRightClickHistory) {
    // With rlookback every action, the right click and the direct calls alike, is the history.
    OpenHistoryView(s);
    return;
  }
  if (action == kRightClickAction && mode == kRightClickHidesWindow) {
    HideWindowUntilClick(s);
    return;
  }
  if (action == kSystemActionHideWindow) {
    s.text.window.window_on = 1;
    HideWindowUntilClick(s);
    return;
  }
  if (action == kSystemActionHistory) {
    // The history called directly: the screen as it is, then the view.
    TextWindow& w = s.text.window;
    w.window_on = 0;
    ComposeFrame(s, nullptr);
    PerformEffect(s, EffectArgument{1, 0, {}}, nullptr);
    OpenHistoryView(s);
    return;
  }
  // TODO(save): the dispatcher of the system menu (the menu, hiding the window until a click,
  // save and load menus, reset, end, skip).
  FatalErrorf(s, "命令エラー", "右クリックの動作（システムメニュー）はこの版ではまだ使えません。");
}
