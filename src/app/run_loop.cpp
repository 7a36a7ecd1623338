#include "app/run_loop.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "app/dump_state.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/menu_bar.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "ext/png_module.h"
#include "archive/archive_open.h"
#include "platform/files.h"
#include "platform/process_services.h"
#include "platform/sjis.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/reset.h"
#include "text/wait_modes.h"

namespace {

void ClearLocalVariables(EngineState& s) {
  Variables& v = s.vars;
  for (int32_t i = 0; i < v.global_boundary && i < kVariableStorage; ++i) {
    v.num[i] = 0;
    v.str[i].clear();
  }
}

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

void ResetCycle(EngineState& s) {
  ResetScriptStateForCycle(s);
  ResetWaitModesForCycle(s);
  ResetMenuForCycle(s);
  s.random_state = NowMs(s);
  LoadScript(s);
  // Screen-sized surfaces are recreated here once the scene exists.
  ClearLocalVariables(s);
  // The global variables come from the global save file once persistence exists; until then
  // they start cleared like the local ones.
  for (int32_t i = s.vars.global_boundary; i < kVariableCount; ++i) {
    s.vars.num[i] = 0;
    s.vars.str[i].clear();
  }
  s.run.full_reset_request = 0;
  BuildLabelIndex(s);
  s.run.define_mode = 1;
  InterpreterLoop(s, 1);
  EnumerateFontsForCycle(s);
  UpdateMenuStrip(s);
  s.platform->ShowMainWindow(true);
  s.app.window_shown = 1;
  PresentChrome(s);
  SleepMs(s, 500);
  SetHousekeepingTimer(s, true);
}

void StartExecution(EngineState& s) {
  OpenArchivesForExecution(s);
  ResetScriptStateForExecution(s);
  ResetWaitModesForExecution(s);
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
    s.random_state = NowMs(s);
    if (!s.platform->CreateMainWindow(s.screen.width, s.screen.height)) {
      std::fprintf(stderr, "morvane: cannot create the main window\n");
      throw EngineExit{kExitFatalError};
    }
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
  if (!s.options.dump_state_path.empty()) WriteStateDump(s, s.options.dump_state_path);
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
  s->options = options;
  std::string dump_path = options.dump_state_path;
  // The dump is written relative to where the runner was started, not the game folder.
  if (!dump_path.empty() && dump_path[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) s->options.dump_state_path = std::string(cwd) + "/" + dump_path;
  }
  if (options.headless) {
    HeadlessOptions h;
    h.answers = options.answers;
    h.screen_bits_per_pixel = options.screen_bits_per_pixel;
    if (!options.input_path.empty()) {
      std::string text, error;
      if (!ReadHostFile(options.input_path, text)) {
        std::fprintf(stderr, "morvane: cannot read input file %s\n", options.input_path.c_str());
        return kExitFatalError;
      }
      if (!ParseScriptedInput(text, h.inputs, error)) {
        std::fprintf(stderr, "morvane: %s: %s\n", options.input_path.c_str(), error.c_str());
        return kExitFatalError;
      }
    }
    s->platform = CreateHeadlessBackend(std::move(h));
  } else {
    std::string error;
    s->platform = CreateSdlBackend(&error);
    if (!s->platform) {
      std::fprintf(stderr, "morvane: cannot open the display: %s\n", error.c_str());
      return kExitFatalError;
    }
  }
  if (!ChangeToGameFolder(options.game_dir)) {
    std::fprintf(stderr, "morvane: cannot enter game folder %s\n", options.game_dir.c_str());
    return kExitFatalError;
  }
  // The headless runner locks the game folder, so that tests of different games run in parallel.
  std::string lock = !options.lock_path.empty() ? options.lock_path
                     : options.headless        ? std::string(".")
                                               : DefaultInstanceLockPath();
  if (!AcquireInstanceLock(lock)) {
    s->platform->MessageBox(Sjis("同時に二つ実行しないでください"), Sjis("起動エラー"), kMbOk | kMbIconError);
    return kExitNormal;
  }
  return RunEngineWithState(*s);
}
