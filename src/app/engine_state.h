#pragma once
// EngineState: all engine state in one record. Each subsystem owns one member record, declared
// in its own header, and states its defaults in its reset functions.
#include <cstdint>
#include <memory>
#include <string>

#include "app/compute_service.h"
#include "app/dll_cache.h"
#include "app/engine_options.h"
#include "app/input_flags.h"
#include "app/main_app.h"
#include "app/menu_state.h"
#include "app/message_queue.h"
#include "app/run_flags.h"
#include "app/window_chrome.h"
#include "app/screenshots.h"
#include "gfx/effect.h"
#include "gfx/picture_load_state.h"
#include "gfx/scene_state.h"
#include "gfx/sprite_state.h"
#include "gfx/window_image.h"
#include "input/button_state.h"
#include "input/bar_state.h"
#include "input/pointer_state.h"
#include "input/trap_state.h"
#include "input/choice_state.h"
#include "archive/archive_state.h"
#include "platform/backend.h"
#include "save/read_marks.h"
#include "save/system_menu_state.h"
#include "script/call_stack.h"
#include "script/csv_file.h"
#include "script/diagnostics.h"
#include "script/dispatch_state.h"
#include "script/labels.h"
#include "script/program_launch.h"
#include "script/random.h"
#include "script/script_buffer.h"
#include "script/variables.h"
#include "sound/cd_audio_state.h"
#include "sound/sound_state.h"
#include "text/display_state.h"
#include "text/history_log.h"
#include "text/history_view.h"
#include "text/name_logs.h"
#include "text/result_register.h"
#include "text/text_window_state.h"
#include "text/textgosub_state.h"
#include "text/wait_cursor.h"
#include "text/wait_modes.h"

constexpr int32_t kWorkBufferSize = 204800;

struct ScreenSize {
  int32_t width = 640;
  int32_t height = 480;
};

// The last fatal error, kept for the runner's report and for tests.
struct FatalReport {
  std::string caption;  // Shift_JIS
  std::string message;  // Shift_JIS, as raised
  std::string text;     // Shift_JIS, with the position line and the excerpt
};

struct EngineState {
  EngineOptions options;
  std::unique_ptr<PlatformBackend> platform;
  MessageQueue messages;
  ComputeService compute_service;  // the interpreter's periodic look at signals and the window
  InputFlags input;
  DllCache dlls;

  ScreenSize screen;
  RunFlags run;
  ScriptBuffer script;
  LabelTable labels;
  Variables vars;
  CallStack calls;
  SubroutineState subroutines;
  DispatchState dispatch;
  NameLogs logs;
  PictureLoadState pictures;
  SceneState scene;             // background, standing pictures, layer switches, DirtyRect
  SpriteState sprites;          // both sprite families
  WindowImage window_image;     // what the main window shows
  EffectState effects;          // the effect table
  TrapState traps;              // the click trap and the timer trap
  PointerState pointer;         // mousemode, mousecursor
  BarState bars;                // bar and prnum slots
  ButtonState buttons;          // the ButtonTable, its settings and the sprite-button set
  ChoiceState choices;          // choice colours and sounds, the custom choices of csel
  ScreenshotState screenshots;  // which timed screenshots are written
  MainApp app;                  // full-screen flag, read by isfull
  TextWindowState text;        // text window, TextLayer, glyphs
  DisplayTextState display;    // clickstr, line-end waits, text buttons, the waits handed over
  MenuState menu;               // the menu bar and the settings it switches
  ChromeState chrome;           // the engine's drawing over the frame
  TextgosubState textgosub;     // pending wait kind, read by ispage
  HistoryLog history;           // committed page count, read by checkpage
  HistoryViewSettings lookback;  // the history view's colour, buttons and sound
  SystemMenuState system_menu;  // the right-click action
  DiagnosticSettings diagnostics;  // debuglog, errorsave
  ArchiveState archives;
  ResultRegister result;
  WaitModes waits;              // text speed, skip and auto modes, page mode
  WaitCursorState wait_cursor;  // the click and page waits' cursors and sounds
  CsvFile csv;
  ProgramLaunch launch;
  RandomGenerator random;
  CdAudioState cd_audio;
  ReadMarks read_marks;         // which script text has been read (no reset: kept for the process)
  SoundState sound;             // levels, players, the channel bank and the mixer

  FatalReport last_error;
};
