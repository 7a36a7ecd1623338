#include "text/history_view.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"

int32_t OpenHistoryView(EngineState& s) {
  if (s.history.page_count == 0) {
    // TODO(sound): the fifth menu sound of menuselectvoice plays here.
    return 0;
  }
  // TODO(text): the view itself (pages, scroll buttons, wheel and keys).
  FatalErrorf(s, "命令エラー", "履歴の表示はこの版ではまだ使えません。");
}
