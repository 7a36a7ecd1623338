#include "save/system_action.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/compose.h"
#include "gfx/effect.h"
#include "save/system_menu_state.h"
#include "text/history_view.h"

void ResetSystemMenuForCycle(EngineState& s) { s.system_menu.right_click_action = kRightClickHidesWindow; }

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
