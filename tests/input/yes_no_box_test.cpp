// The yes/no box of the engine's confirmations, driven directly on a headless window.
#include <gtest/gtest.h>

#include "app/fatal_error.h"
#include "app/window_harness.h"
#include "gfx/scene_state.h"
#include "input/choice_yes_no.h"
#include "text/text_window_state.h"

namespace {

struct BoxRun {
  int32_t answer = -99;
  std::unique_ptr<WindowHarness> h;
};

// The default screen 640 x 480 and menu grid 26 x 28: "はい　" at (216, 268), "いいえ" at (372, 268),
// each 78 x 28. A box that never ends is stopped by the time limit (answer -100).
BoxRun AskWith(const std::string& input, const std::string& cancel_sound = "") {
  BoxRun r;
  r.h = std::make_unique<WindowHarness>(input);
  EngineState& s = r.h->s;
  s.options.synthetic_glyphs = true;
  s.options.max_time_ms = 20000;
  ResetSceneForCycle(s);
  InitTextWindowForStartup(s);
  ResetTextWindowForCycle(s);
  ResetTextWindowForScreen(s);
  s.text.menu_mode = 1;
  s.choices.menu_sounds.cancelled = cancel_sound;
  try {
    r.answer = RunYesNoBox(s, "\x82\xa0");  // "あ" in Shift_JIS
  } catch (const EngineExit&) {
    r.answer = -100;
  }
  return r;
}

TEST(YesNoBox, Answers) {
  struct Case {
    const char* name;
    const char* input;
    int32_t answer;
  } cases[] = {
      {"ClickOnYes", "100 move 263 270\n150 click\n", 1},
      {"ClickOnNo", "100 move 449 295\n150 click\n", 0},
      {"ClickBesideDoesNothing", "100 move 450 270\n150 click\n200 move 300 290\n250 click\n300 move 216 295\n350 click\n", 1},
      {"LeftWithNothingHighlightedGoesToYes", "100 move 0 0\n150 key LEFT\n300 key RETURN\n", 1},
      {"DownWithNothingHighlightedGoesToNo", "100 move 0 0\n150 key DOWN\n300 key RETURN\n", 0},
      {"RightMovesToTheOther", "100 move 263 270\n150 key RIGHT\n300 key RETURN\n", 0},
      {"EnterWithNothingHighlightedDoesNothing", "100 move 0 0\n150 key RETURN\n300 rclick\n", -1},
      {"EscapeOnRelease", "100 key ESCAPE 50\n", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(AskWith(c.input).answer, c.answer) << c.name;
}

TEST(YesNoBox, CancelWithASoundNeedsTheSoundChannels) {
  // The cancel sound plays through the sound channels; until they exist the path says so.
  EXPECT_EQ(AskWith("100 rclick\n", "cancel.wav").answer, -100);
}

}  // namespace
