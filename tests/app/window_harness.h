#pragma once
// An engine state with a headless window, shown, for tests of the window procedure, the menu bar
// and the dialogs: scripted input is pumped as a wait would pump it.
#include <memory>
#include <string>
#include <vector>

#include "app/engine_state.h"
#include "app/menu_bar.h"
#include "app/menu_model.h"
#include "app/message_pump.h"
#include "app/window_chrome.h"
#include "platform/headless_backend.h"

struct WindowHarness {
  std::unique_ptr<EngineState> state = std::make_unique<EngineState>();
  EngineState& s = *state;

  explicit WindowHarness(const std::string& input = "", std::vector<int32_t> answers = {}) {
    HeadlessOptions options;
    std::string error;
    if (!ParseScriptedInput(input, options.inputs, error)) throw std::runtime_error(error);
    options.answers = std::move(answers);
    s.platform = CreateHeadlessBackend(std::move(options));
    s.platform->CreateMainWindow(s.screen.width, s.screen.height);
    InitialiseMenuState(s);
    ResetMenuForCycle(s);
    UpdateMenuStrip(s);
    s.platform->ShowMainWindow(true);
    s.app.window_shown = 1;
    PresentChrome(s);
  }

  // Pumps messages (a 5 ms sleep when there is none) until virtual time reaches `ms` since the
  // start. Returns the exit status when the program ended meanwhile, else -1.
  int PumpUntil(int64_t ms) {
    try {
      while (HeadlessElapsedMs(*s.platform) < ms) PumpMessageOrSleep(s);
    } catch (const EngineExit& e) {
      return e.code;
    }
    return -1;
  }

  const HeadlessOverlay& Overlay() const { return *HeadlessLastOverlay(*s.platform); }
  const HeadlessWindow& Window() const { return *HeadlessWindowState(*s.platform); }

  // The centre of a bar entry and of a row of its submenu, in the screen coordinates of mouse
  // messages (the bar is above the screen area in window mode).
  std::string MoveToBarEntry(int32_t entry) const {
    UiRect r = MenuBarItemRects(s)[static_cast<size_t>(entry)];
    return Move(r.x + r.w / 2, r.y + r.h / 2);
  }
  std::string MoveToRow(int32_t entry, int32_t row) const {
    MenuTracking t;
    t.top = entry;
    t.open = true;
    UiRect r = OpenMenuPanels(s, t)[0].rows[static_cast<size_t>(row)];
    return Move(r.x + r.w / 2, r.y + r.h / 2);
  }

 private:
  std::string Move(int32_t canvas_x, int32_t canvas_y) const {
    return "move " + std::to_string(canvas_x) + " " + std::to_string(canvas_y - MenuStripHeight(s));
  }
};
