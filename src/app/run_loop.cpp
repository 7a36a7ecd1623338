#include "app/run_loop.h"

#include <algorithm>
#include <cstdio>

#include "app/dump_state.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "archive/archive_open.h"
#include "ext/ogg_module.h"
#include "ext/png_module.h"
#include "gfx/graphics_reset.h"
#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/sjis.h"
#include "platform/working_folder.h"
#include "save/system_menu_state.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/script_reset.h"
#include "sound/sound_output.h"
#include "sound/sound_state.h"
#include "platform/glyph_source.h"
#include "text/history_log.h"
#include "text/history_view.h"
#include "text/name_log_file.h"
#include "text/text_window_state.h"
#include "text/wait_cursor.h"
#include "text/wait_modes.h"

namespace {

void ExecutionLoop(EngineState& s) {
  while (!s.run.full_reset_request) {
    StartExecution(s);
    SleepMs(s, 5);
    s.run.define_mode = 0;
    InterpreterLoop(s, 0);
    if (s.run.closing_request) EndProgram(s, kExitNormal);
  }
}

}  // namespace

// Each subsystem resets its own record. The order is the engine's: the script engine first
// (labels, aliases, limits, user commands; the random generator reseeded), then graphics, the
// archives, the text display. A new subsystem adds its ResetXForCycle here in its place.
void ResetSubsystemsForCycle(EngineState& s) {
  ResetScriptForCycle(s);
  ResetGraphicsForCycle(s);
  ResetArchivesForCycle(s);
  ResetWaitModesForCycle(s);
  ResetTextWindowForCycle(s);
  ResetMenuForCycle(s);
  ResetTrapsForCycle(s);
  ResetPointerForCycle(s);
  ResetBarsForCycle(s);
  ResetButtonsForCycle(s);
  ResetChoicesForCycle(s);
  ResetHistoryForCycle(s);
  ResetHistoryViewForCycle(s);
  ResetSystemMenuForCycle(s);
  ResetSoundForCycle(s);
}

void ResetCycle(EngineState& s) {
  ResetSubsystemsForCycle(s);
  LoadScript(s);
  // The screen-sized surfaces recreated at the screen size the script chose, and the scene's
  // and the text window's defaults that depend on it.
  ResetSceneForCycle(s);
  ResetTextWindowForScreen(s);
  ClearLocalVariables(s);
  // TODO(save): the global variables come from the global save file; until then they start
  // cleared like the local ones.
  ClearGlobalVariables(s);
  s.run.full_reset_request = 0;
  BuildLabelIndex(s);
  s.run.define_mode = 1;
  InterpreterLoop(s, 1);
  EnumerateFontsForCycle(s);
  LoadNameLogsForCycle(s);
  LoadHistoryButtonsForCycle(s);
  UpdateMenuStrip(s);
  s.platform->ShowMainWindow(true);
  s.app.window_shown = 1;
  PresentChrome(s);
  SleepMs(s, 500);
  SetHousekeepingTimer(s, true);
}

// The start (or restart) of the game, in this order: the script engine's per-game state (an
// open CSV file is closed first), the archives opened, then every other subsystem's per-game
// state, the local variables cleared, and the jump to *start.
void StartExecution(EngineState& s) {
  ResetScriptForExecution(s);
  OpenArchivesForExecution(s);
  StartSoundForExecution(s);
  ResetWaitModesForExecution(s);
  ResetWaitCursorsForExecution(s);
  ResetTextWindowForExecution(s);
  ResetButtonsForExecution(s);
  ResetChoicesForExecution(s);
  ResetHistoryForExecution(s);
  ResetGraphicsForExecution(s);  // sprites and scene cleared, then the screen goes black
  ResetTrapsForExecution(s);
  ResetBarsForExecution(s);
  ClearLocalVariables(s);
  JumpToLabel(s, "start");
  s.calls.depth = 0;
}

int RunEngineWithState(EngineState& s) {
  int code = kExitNormal;
  try {
    if (s.platform->ScreenBitsPerPixel() == 1 || s.platform->ScreenBitsPerPixel() == 4 ||
        s.platform->ScreenBitsPerPixel() == 8) {
      s.platform->MessageBox(Sjis("このプログラムの実行にはハイカラー以上の環境が必要です。"), Sjis("起動エラー"), kMbOk);
      ReleaseInstanceLock();
      throw EngineExit{kExitNormal};
    }
    s.random.state = NowMs(s);
    StartScreenshotClock(s);
    if (!s.platform->CreateMainWindow(s.screen.width, s.screen.height)) {
      std::fprintf(stderr, "morvane: cannot create the main window\n");
      throw EngineExit{kExitFatalError};
    }
    OpenSoundOutput(s);
    InitialiseMenuState(s);
    s.menu.debug_dialog = GameFileExists("trace.807") ? 1 : 0;
    ReadConfig(s);
    s.run.full_reset_request = 0;
    for (;;) {
      ResetCycle(s);
      ExecutionLoop(s);
    }
  } catch (const EngineExit& e) {
    code = e.code;
  }
  // Programs the game was still waiting for end with the engine, however the run ended.
  EndRemainingChildProcesses();
  const std::string& dump_path = s.options.dump_state_path;
  if (!dump_path.empty() && !WriteStateDump(s, dump_path)) {
    std::fprintf(stderr, "morvane: cannot write the state dump to %s\n", dump_path.c_str());
    if (code == kExitNormal) code = kExitFatalError;
  }
  WriteFinalScreenshot(s);
  if (!WriteAudioOut(s) && code == kExitNormal) code = kExitFatalError;
  ReleaseInstanceLock();
  return code;
}

int RunEngine(const EngineOptions& options) {
  auto state = std::make_unique<EngineState>();
  return RunEngine(options, *state);
}

int RunEngine(const EngineOptions& options, EngineState& state) {
  EngineState* s = &state;
  RegisterPngModule();
  RegisterOggModule();
  s->options = options;
  // The dump, the screenshots and the ini folder are named relative to where the runner was
  // started, not to the game folder ("-" for the dump is standard output).
  auto absolute = [](std::string& path) {
    if (path.empty() || path == kDumpToStandardOutput) return;
    std::string full = AbsoluteHostPath(path);
    if (!full.empty()) path = full;
  };
  absolute(s->options.dump_state_path);
  absolute(s->options.screenshot_path);
  absolute(s->options.audio_out_path);
  for (TimedScreenshot& shot : s->options.screenshots_at) absolute(shot.path);
  s->options.ini_folder = AbsoluteHostPath(options.ini_folder);
  // A run that ends before the engine starts still leaves its (black) final screenshot.
  auto end_early = [s](int code) {
    WriteFinalScreenshot(*s);
    WriteAudioOut(*s);
    return code;
  };
  if (options.synthetic_glyphs) s->text.glyphs.source = &SyntheticGlyphSource();
  if (options.headless) {
    HeadlessOptions h;
    h.answers = options.answers;
    h.screen_bits_per_pixel = options.screen_bits_per_pixel;
    // A headless run shows its overlay to no one: no screenshot or dump contains it.
    h.keeps_overlay = false;
    if (!options.input_path.empty()) {
      std::string text, error;
      if (!ReadHostFile(options.input_path, text)) {
        std::fprintf(stderr, "morvane: cannot read input file %s\n", options.input_path.c_str());
        return end_early(kExitFatalError);
      }
      if (!ParseScriptedInput(text, h.inputs, error)) {
        std::fprintf(stderr, "morvane: %s: %s\n", options.input_path.c_str(), error.c_str());
        return end_early(kExitFatalError);
      }
    }
    s->platform = CreateHeadlessBackend(std::move(h));
  } else {
    std::string error;
    s->platform = CreateSdlBackend(&error);
    if (!s->platform) {
      std::fprintf(stderr, "morvane: cannot open the display: %s\n", error.c_str());
      return end_early(kExitFatalError);
    }
  }
  if (!ChangeToGameFolder(options.game_dir)) {
    std::fprintf(stderr, "morvane: cannot enter game folder %s\n", options.game_dir.c_str());
    return end_early(kExitFatalError);
  }
  // The headless runner locks the game folder, so that tests of different games run in parallel.
  std::string lock = !options.lock_path.empty() ? options.lock_path
                     : options.headless        ? std::string(".")
                                               : DefaultInstanceLockPath();
  if (!AcquireInstanceLock(lock)) {
    s->platform->MessageBox(Sjis("同時に二つ実行しないでください"), Sjis("起動エラー"), kMbOk | kMbIconError);
    return end_early(kExitNormal);
  }
  return RunEngineWithState(*s);
}
