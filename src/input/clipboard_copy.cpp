/*
 * Converts the Shift_JIS history page to UTF-8 before handing it to the platform's clipboard.
 */
#include "input/clipboard_copy.h"

#include "app/engine_state.h"
#include "platform/sjis.h"

void CopyHistoryPageToClipboard(EngineState& s) {
  s.platform->SetClipboardText(SjisToUtf8(s.history.current + "\n"));
}
