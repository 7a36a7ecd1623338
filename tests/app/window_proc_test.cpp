/*
 * Feeds mouse, key and menu messages through the window procedure and checks the flags, settings
 * and check marks they leave in the engine state. WindowHarness parses the input lines, each of
 * which starts with its virtual time in milliseconds, and PumpUntil delivers those that have come
 * due. Modes and requests are therefore set after the harness is built but before the first pump.
 * Times count from the start and not from the previous call, so a second PumpUntil with a larger
 * value carries on where the first stopped. Some tests skip the pump and hand a message or a menu
 * id straight to the function under test.
 */
#include <gtest/gtest.h>

#include "app/menu_commands.h"
#include "app/window_proc.h"
#include "support/engine_harness.h"
#include "window_harness.h"

namespace {

// Cases are filled in by position, and nearly all fields are int, so two swapped values still
// compile. The fields run in three groups: modes before the input, flags expected after it, and
// modes expected after it.
struct FlagCase {
  const char* name;
  const char* input;
  int skip_mode, auto_mode;  // before the input
  int click, right_click, middle_click, mouse_event, right_down, wheel;
  int skip_after, auto_after;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class WindowFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(WindowFlags, MessagesSetTheInputFlags) {
  const FlagCase& c = GetParam();
  WindowHarness h(c.input);
  h.s.waits.skip_mode = c.skip_mode;
  h.s.waits.auto_mode = c.auto_mode;
  // The latest input in the table is due at 3 ms, so 50 ms leaves time for all of it to be
  // delivered.
  h.PumpUntil(50);
  const InputFlags& in = h.s.input;
  EXPECT_EQ(in.click, c.click);
  EXPECT_EQ(in.right_click, c.right_click);
  EXPECT_EQ(in.middle_click, c.middle_click);
  EXPECT_EQ(in.mouse_event, c.mouse_event);
  EXPECT_EQ(in.right_button_down, c.right_down);
  EXPECT_EQ(in.wheel_delta, c.wheel);
  EXPECT_EQ(h.s.waits.skip_mode, c.skip_after);
  EXPECT_EQ(h.s.waits.auto_mode, c.auto_after);
}

// LeftClick reads as modes 0, 0, then click 1 and mouse_event 1 with the other flags 0, then modes
// 0, 0. A click during skip or auto mode is swallowed: the mode drops to 0 and the click flag
// stays 0, though a right press still sets right_button_down. Keys that act as clicks leave
// mouse_event at 0, and one wheel step counts as 120. A y of -30 lies above the screen area, on
// the menu strip.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowFlags,
    testing::Values(
        FlagCase{"LeftClick", "0 move 5 6\n1 click\n", 0, 0, 1, 0, 0, 1, 0, 0, 0, 0},
        FlagCase{"RightClick", "1 rclick\n", 0, 0, 0, 1, 0, 1, 1, 0, 0, 0},
        FlagCase{"MiddleClick", "1 mclick\n", 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
        FlagCase{"WheelAwayFromThePlayer", "1 wheel 1\n", 0, 0, 0, 0, 0, 0, 0, 120, 0, 0},
        FlagCase{"ClickInSkipModeOnlyEndsIt", "1 click\n", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        FlagCase{"RightClickInAutoModeOnlyEndsIt", "1 rclick\n", 0, 1, 0, 0, 0, 0, 1, 0, 0, 0},
        FlagCase{"SpaceIsAClick", "1 key SPACE\n", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        FlagCase{"EnterIsAClick", "1 key RETURN\n", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        FlagCase{"TypingEndsSkipMode", "1 key X\n", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        FlagCase{"NStartsSkipMode", "1 key N\n", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
        FlagCase{"ShiftedLettersAreOtherCharacters", "1 keydown SHIFT\n2 key N\n3 keyup SHIFT\n", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        FlagCase{"ClicksOnTheMenuStripAreNotTheGame", "1 move 5 -30\n2 rclick\n", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<FlagCase>& p) { return std::string(p.param.name); });

TEST(WindowProcedure, ButtonMessagesStoreThePosition) {
  // The last move follows the click, so the two stored positions must differ afterwards.
  WindowHarness h("0 move 30 40\n1 click\n2 move 50 60\n");
  h.PumpUntil(30);
  EXPECT_EQ(h.s.input.mouse_x, 30);
  EXPECT_EQ(h.s.input.mouse_y, 40);
  EXPECT_EQ(h.s.app.mouse_x, 50);  // a move only updates the application's copy
  EXPECT_EQ(h.s.app.mouse_y, 60);
}

TEST(WindowProcedure, EnterIsNoClickWhileTheScriptReservesIt) {
  WindowHarness h("1 key RETURN\n20 key SPACE\n");
  h.s.input.enter_reserved = 1;
  // Stops between the two keys, at 15 ms, so that Enter is judged before Space arrives at 20 ms.
  // Enter is still recorded as the key code; just its effect as a click is withheld.
  h.PumpUntil(15);
  EXPECT_EQ(h.s.input.click, 0);
  EXPECT_EQ(h.s.app.key_code, '\r');
  h.PumpUntil(40);
  EXPECT_EQ(h.s.input.click, 1);
}

TEST(WindowProcedure, RequestedClickVariableGetsOneOrMinusOne) {
  WindowHarness h("1 click\n20 rclick\n");
  h.s.input.click_variable_request = 1;
  h.s.input.click_variable = 7;
  h.PumpUntil(15);
  EXPECT_EQ(h.s.vars.num[7], 1);
  EXPECT_EQ(h.s.input.click_variable_request, 0);
  // A request serves one click and is then cleared, so it has to be set again before the right
  // click, which stores -1.
  h.s.input.click_variable_request = 1;
  h.PumpUntil(40);
  EXPECT_EQ(h.s.vars.num[7], -1);

  WindowHarness bad("1 click\n");
  bad.s.input.click_variable_request = 1;
  // 4096 is outside the range of variable numbers. The number is checked when the click is stored,
  // so the fatal error comes out of the pump and PumpUntil returns its status.
  bad.s.input.click_variable = 4096;
  EXPECT_EQ(bad.PumpUntil(20), kExitFatalError);
  EXPECT_EQ(Utf8Of(bad.s.last_error.message), "変数番号が範囲外をさしています。");
}

TEST(WindowProcedure, AQuitMessageEndsTheRunNormally) {
  WindowHarness h;
  PlatformMessage quit;
  quit.kind = MessageKind::Quit;
  // The message goes straight to the window procedure, which ends the run by throwing. The flags
  // checked below must be set before the throw, since nothing after it runs.
  try {
    WindowProcedure(h.s, quit);
    FAIL() << "quitting did not end the run";
  } catch (const EngineExit& e) {
    EXPECT_EQ(e.code, kExitNormal);
  }
  EXPECT_EQ(h.s.run.quitting, 1);
  EXPECT_EQ(h.s.run.program_ended, 1);
}

TEST(MenuCommands, RadioGroupsKeepExactlyOneCheckMark) {
  // The four items belong to separate settings and arrive 1 ms apart. For the groups checked here,
  // choosing an item must also take the mark off its neighbours, so the negative checks matter as
  // much as the positive ones.
  WindowHarness h("1 menu 40016\n2 menu 40007\n3 menu 40018\n4 menu 40025\n");
  h.PumpUntil(20);
  MenuState& m = h.s.menu;
  EXPECT_EQ(h.s.waits.menu_speed_index, 2);
  EXPECT_FALSE(IsMenuChecked(m, kMenuTextSlow));
  EXPECT_FALSE(IsMenuChecked(m, kMenuTextNormal));
  EXPECT_TRUE(IsMenuChecked(m, kMenuTextFast));
  EXPECT_EQ(h.s.waits.one_page_at_a_time, 1);
  EXPECT_TRUE(IsMenuChecked(m, kMenuClickPage));
  EXPECT_FALSE(IsMenuChecked(m, kMenuClickDefault));
  EXPECT_EQ(m.sound_effects_enabled, 0);
  EXPECT_TRUE(IsMenuChecked(m, kMenuSoundOff));
  EXPECT_FALSE(IsMenuChecked(m, kMenuSoundOn));
  EXPECT_EQ(h.s.waits.read_skip_only, 1);
}

TEST(MenuCommands, PageModeIsRefusedWhileAutoClickRuns) {
  WindowHarness h("1 menu 40007\n");
  // While auto click is on, the choice is dropped as a whole: neither the setting nor the check
  // mark moves.
  h.s.waits.auto_click = 1;
  h.PumpUntil(10);
  EXPECT_EQ(h.s.waits.one_page_at_a_time, 0);
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuClickDefault));
}

TEST(MenuCommands, AFontChosenTwiceKeepsOneCheckMark) {
  WindowHarness h;
  std::vector<MenuItem>* fonts = FontSubmenu(h.s.menu);
  ASSERT_NE(fonts, nullptr);
  InsertFontItems(h.s.menu, *fonts, {"FaceA", "FaceB"}, false);
  // Ids 0 and 1 pick FaceA and FaceB. The repeated 0 chooses a face that is already marked, and
  // the steps after it show that this mark is still removed when the choice moves on. The sequence
  // ends on FaceB.
  for (int32_t id : std::vector<int32_t>{1, 0, 0, kMenuDefaultFont, 1}) RunMenuCommand(h.s, id);
  int checks = 0;
  for (const MenuItem& item : *fonts) checks += item.checked ? 1 : 0;
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(FindMenuItem(h.s.menu.bar, 1)->checked);
  EXPECT_EQ(h.s.menu.selected_face_sjis, "FaceB");
  EXPECT_EQ(h.s.menu.marked_font_item, 1);
  RunMenuCommand(h.s, kMenuDefaultFont);
  EXPECT_EQ(h.s.menu.selected_face_sjis, "");
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuDefaultFont));
}

TEST(MenuCommands, ResetAsksAndOnlyYesRequestsARestart) {
  // Both harnesses get the same input and differ in the scripted answer alone. Yes records a
  // restart request in the state, which is what the test reads.
  WindowHarness no("1 menu 40028\n", {kIdNo});
  no.PumpUntil(10);
  EXPECT_EQ(no.s.run.restart_request, 0);
  WindowHarness yes("1 menu 40028\n", {kIdYes});
  yes.PumpUntil(10);
  EXPECT_EQ(yes.s.run.restart_request, 1);
}

TEST(MenuCommands, SkipAndAutoModeItems) {
  WindowHarness h("1 menu 40006\n2 menu 40019\n");
  h.PumpUntil(10);
  // The two modes do not exclude each other: choosing auto mode leaves skip mode on.
  EXPECT_EQ(h.s.waits.skip_mode, 1);
  EXPECT_EQ(h.s.waits.auto_mode, 1);
}

}  // namespace
