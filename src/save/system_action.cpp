#include "save/system_action.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"

void SystemAction(EngineState& s, int32_t action) {
  // TODO(save): the dispatcher of the system menu (right-click mode and enable flag, the menu,
  // hiding the window until a click, history, save and load menus, reset, end, skip).
  (void)action;
  FatalErrorf(s, "命令エラー", "右クリックの動作（システムメニュー）はこの版ではまだ使えません。");
}
