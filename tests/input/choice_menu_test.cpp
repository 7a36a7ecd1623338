// The choice routine in menu mode (the engine's own menus), driven directly on a headless
// window: the block centred on the screen, the mouse, the keys and the cancel.
#include <gtest/gtest.h>

#include "app/fatal_error.h"
#include "app/window_harness.h"
#include "gfx/scene_state.h"
#include "input/choice_menu.h"
#include "support/engine_harness.h"
#include "text/text_window_state.h"

namespace {

// Three texts of four bytes on 640 x 480 with the menu grid 26 x 28: the block spans x 294 ... 345,
// and the choices start at y 212, 240 and 268. A menu that never ends is stopped by the time
// limit (-100).
int32_t ChooseInMenu(const std::string& input) {
  WindowHarness h(input);
  EngineState& s = h.s;
  s.options.synthetic_glyphs = true;
  s.options.max_time_ms = 20000;
  ResetSceneForCycle(s);
  InitTextWindowForStartup(s);
  ResetTextWindowForCycle(s);
  ResetTextWindowForScreen(s);
  try {
    const ChoiceResult r = RunChoice(s, {SjisOf("あい"), SjisOf("うえ"), SjisOf("おか")}, true);
    EXPECT_FALSE(r.ended_by_action);
    EXPECT_EQ(s.text.menu_mode, 0);  // the menu mode of the caller comes back
    return r.index;
  } catch (const EngineExit&) {
    return -100;
  }
}

TEST(MenuChoice, PickedByMouseAndKeys) {
  struct Case {
    const char* name;
    const char* input;
    int32_t index;
  } cases[] = {
      {"MiddleChoice", "100 move 300 245\n150 click\n", 1},
      {"TopEdgeBelongsToTheFirst", "100 move 294 212\n150 click\n", 0},
      {"RightEdgeIsOutside", "100 move 346 245\n150 click\n200 move 345 270\n250 click\n", 2},
      {"AboveTheBlockIsOutside", "100 move 300 211\n150 click\n200 move 300 295\n250 click\n", 2},
      {"UpFromNothingToTheLast", "100 move 0 0\n150 key UP\n300 click\n", 2},
      {"RightClickCancels", "100 move 300 245\n150 rclick\n", -1},
      {"EscapeCancelsOnRelease", "100 key ESCAPE 40\n", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseInMenu(c.input), c.index) << c.name;
}

}  // namespace
