#include "text/display_text.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"

void RunDisplayText(EngineState& s, int define_mode) {
  if (define_mode) FatalErrorf(s, "定義ブロックエラー", "*defineブロックには、表示文はおけません。");
  FatalErrorf(s, "命令エラー", "表示文はこの版ではまだ使えません。");
}

void RunTagLine(EngineState& s) { FatalErrorf(s, "命令エラー", "タグ行はこの版ではまだ使えません。"); }

void RunEnglishLine(EngineState& s) { FatalErrorf(s, "命令エラー", "英語表示行はこの版ではまだ使えません。"); }
