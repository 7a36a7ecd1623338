#include "app/shutdown.h"

#include <cstdio>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_box.h"
#include "platform/instance_lock.h"
#include "platform/sjis.h"
#include "script/csv_file.h"
#include "sound/sound_state.h"
#include "text/name_log_file.h"

void RunFatalErrorShutdown(EngineState& s, const std::string& caption_sjis, const std::string& message_sjis) {
  ReleaseInstanceLock();
  // TODO(save): when s.diagnostics.error_save is set, the game is saved to slot 999 here, before
  // the report is built; until saving to slots exists the flag is only recorded.
  std::string text = FormatFatalErrorText(s, message_sjis);
  s.last_error = {caption_sjis, message_sjis, text};
  if (s.platform) {
    if (s.platform->IsHeadless()) {
      // One summary line first, so that a runner's log shows the cause at a glance.
      std::string first = message_sjis.substr(0, message_sjis.find('\n'));
      std::fprintf(stderr, "%s: %s\n", SjisToUtf8(caption_sjis).c_str(), SjisToUtf8(first).c_str());
    }
    ShowMessageBox(s, text, caption_sjis, kMbOk);
  }
  // Only a normal end commits a CSV file being written; the records of a run that failed are
  // not put in place of the old file.
  DiscardCsvFile(s);
  RunEndOfProgram(s);
}

void RunEndOfProgram(EngineState& s) {
  if (s.run.program_ended) return;
  s.run.program_ended = 1;
  s.run.quitting = 1;
  // TODO(lua): the ":end" callback and the bridge's Finalize run first, once the bridge exists.
  CloseCsvFile(s);
  // TODO(save): the global save file and the read marks are written here, before the name
  // logs, once persistence exists.
  StoreNameLogs(s);
  StopSoundAtEnd(s);
  if (s.platform) {
    if (s.app.full_screen) s.platform->SetFullScreen(false);
    s.platform->PresentOverlay(nullptr, 0, 0);
    s.platform->DestroyMainWindow();
  }
}
