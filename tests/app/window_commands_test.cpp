/*
 * Checks what the menu and system call commands leave behind in an engine. Tests based on
 * RunLinesIn play a short script in a temporary game folder and then look at the exit code, the
 * error text and the final state. The WindowHarness tests instead change one engine state by hand
 * and call the function under test directly, so the order of their steps matters. Timed input and
 * queued answers stand in for the user, and message boxes are observed through the text logged to
 * stderr.
 */
#include <gtest/gtest.h>

#include "app/menu_model.h"
#include "app/system_call.h"
#include "support/engine_harness.h"
#include "window_harness.h"

namespace {

// Converts the stored Shift_JIS texts to UTF-8, so they can be compared with the literals here. It
// keeps the order and does not descend into submenus; pass a submenu's own item list to see its
// texts.
std::vector<std::string> BarTexts(const std::vector<MenuItem>& items) {
  std::vector<std::string> texts;
  for (const MenuItem& item : items) texts.push_back(Utf8Of(item.text_sjis));
  return texts;
}

// Traced at bar level: A, then B A, then Sub B A, and finally C Sub B A. A script therefore lists
// its entries from last to first.
TEST(MenuCustomising, InsertionsGoFirstSoTheMenuIsWrittenBackwards) {
  TempFolder folder;
  GameRun run = RunLinesIn(folder, "",
                           "resetmenu\n"
                           "insertmenu \"A\",end\n"
                           "insertmenu \"B\",TextSpeed\n"
                           "insertmenu \"Sub\",sub\n"
                           "insertmenu \"Fast\",textfast,1\n"
                           "insertmenu \"Slow\",textslow,1\n"
                           "insertmenu \"C\",font\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const MenuState& m = run.state->menu;
  EXPECT_EQ(BarTexts(m.bar), (std::vector<std::string>{"C", "Sub", "B", "A"}));
  // The lines ending in ",1" fill Sub, which stood first in the bar when they ran; C pushed it to
  // index 1 afterwards. Insertion at the front applies inside the submenu too, so Slow precedes
  // Fast.
  EXPECT_EQ(BarTexts(m.bar[1].items), (std::vector<std::string>{"Slow", "Fast"}));
  EXPECT_EQ(m.bar[1].items[0].id, kMenuTextSlow);
  EXPECT_EQ(m.bar[2].id, kMenuTextSpeedDialog);
  EXPECT_EQ(m.has_text_speed_item, 1);
  EXPECT_EQ(m.bar[3].id, kMenuEnd);
  // The font submenu starts with the checked default item; the installed fonts follow it.
  ASSERT_TRUE(m.bar[0].is_submenu);
  EXPECT_EQ(m.bar[0].items[0].id, kMenuDefaultFont);
  EXPECT_TRUE(m.bar[0].items[0].checked);
  // Counting the fonts at run time keeps the test independent of the machine; with no font
  // installed, the default item alone remains.
  EXPECT_EQ(m.bar[0].items.size(), 1 + InstalledFontFaces().size());
  EXPECT_EQ(run.state->waits.default_speed_flag, 1);
}

TEST(MenuCustomising, KillmenuRemovesAnEntryAndDeletemenuTheBar) {
  TempFolder folder;
  // 99 lies beyond the end of the bar, and the run must still succeed with nine entries left.
  GameRun run = RunLinesIn(folder, "", "killmenu 1\nkillmenu 99\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  std::vector<std::string> texts = BarTexts(run.state->menu.bar);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "画面");
  EXPECT_EQ(texts[1], "表示形式");

  GameRun deleted = RunLinesIn(folder, "", "deletemenu\n");
  ASSERT_EQ(deleted.exit_code, 0) << deleted.error;
  EXPECT_EQ(deleted.state->menu.deleted, 1);
}

// One faulty set of define lines with the complete message it must produce. The name becomes part
// of the test name, so it has to be unique and made of letters and digits.
struct MenuErrorCase {
  const char* name;
  const char* define_lines;
  const char* error;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it, failures would show the raw bytes of the three pointers.
void PrintTo(const MenuErrorCase& c, std::ostream* os) { *os << c.name; }

class MenuCustomisingErrors : public testing::TestWithParam<MenuErrorCase> {};

TEST_P(MenuCustomisingErrors, AreFatal) {
  TempFolder folder;
  GameRun run = RunLinesIn(folder, "", GetParam().define_lines);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error, GetParam().error);
}

// The lambda supplies the last part of the test name, as in
// Table/MenuCustomisingErrors.AreFatal/SecondReset.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuCustomisingErrors,
    testing::Values(MenuErrorCase{"InsertWithoutReset", "insertmenu \"A\",end\n",
                                  "エラー: resetmenuを使わないとメニューをカスタムできません。"},
                    MenuErrorCase{"UnknownKeyword", "resetmenu\ninsertmenu \"A\",nosuch\n",
                                  "エラー: メニューカスタマイズ指定が間違っています。"},
                    MenuErrorCase{"SecondReset", "resetmenu\nresetmenu\n", "エラー: resetmenuは一度だけしか使えません。"}),
    [](const testing::TestParamInfo<MenuErrorCase>& p) { return std::string(p.param.name); });

TEST(MenuCustomising, AFullResetStartsAgainFromTheStandardMenuWithTheSettingsShown) {
  WindowHarness h;
  h.s.menu.customised = 1;
  // The harness constructor has already built the standard bar, so it is emptied here to prove
  // that the reset below fills it again.
  h.s.menu.bar.clear();
  h.s.waits.default_speed_flag = 1;
  h.s.waits.menu_speed_index = 0;
  h.s.waits.one_page_at_a_time = 1;
  ResetMenuForCycle(h.s);
  EXPECT_EQ(h.s.menu.customised, 0);
  EXPECT_EQ(h.s.waits.default_speed_flag, 0);
  EXPECT_EQ(h.s.menu.bar.size(), StandardMenuBar().size());
  // The check marks are worked out from the wait settings, which the reset keeps: speed index 0
  // marks Slow and not Normal, and one page at a time marks the click-page item.
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuTextSlow));
  EXPECT_FALSE(IsMenuChecked(h.s.menu, kMenuTextNormal));
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuClickPage));
  EXPECT_TRUE(IsMenuChecked(h.s.menu, kMenuDefaultFont));
}

TEST(WindowCommands, VersionLinesAndEnglishTextsShowInTheirBoxes) {
  TempFolder folder;
  folder.Write("input.txt", "10 menu 40005\n20 close\n");
  EngineOptions options;
  options.input_path = folder.path + "/input.txt";
  // Answers are used up in the order the boxes open: OK closes the version box, then Yes confirms
  // quitting.
  options.answers = {kIdOk, kIdYes};
  testing::internal::CaptureStderr();
  GameRun run = RunLinesIn(folder, "menu_window\nmenu_window\nmenu_window\n",
                           "versionstr \"First\",\"Second\"\nenglishdialog\n", options);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_NE(log.find("[message box] バージョン情報\nFirst\nSecond\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[message box] quit\nquit?\n[answer] YES"), std::string::npos) << log;
}

// With "trace.807" in the game folder the version item asks for a variable and its value.
TEST(WindowCommands, VersionItemSetsAVariableWhenTheDebuggingAidIsOn) {
  struct Case {
    const char* input;   // during a click wait that the last click ends
    int32_t value;       // %7 afterwards (it starts at 5)
    const char* error;
  };
  // Rows in order: variable 7 receives -42; Escape at the value prompt leaves 5; Escape at the
  // number prompt does the same; 4096 is refused as a variable number, and %7 keeps its 5.
  const Case cases[] = {
      {"1000 menu 40005\n1100 text 7\n1200 key RETURN\n1300 text -42\n1400 key RETURN\n2000 click\n", -42, ""},
      {"1000 menu 40005\n1100 text 7\n1200 key RETURN\n1300 key ESCAPE\n2000 click\n", 5, ""},
      {"1000 menu 40005\n1100 key ESCAPE\n2000 click\n", 5, ""},
      {"1000 menu 40005\n1100 text 4096\n1200 key RETURN\n2000 click\n", 5,
       "エラー: 変数番号が範囲外をさしています。"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // An empty file is enough, since its presence is what switches the aid on.
    folder.Write("trace.807", "");
    EngineOptions options;
    GiveInput(folder, options, c.input);
    testing::internal::CaptureStderr();
    // The variable gets its starting value before the text stops at "@". Input from 1000 ms on
    // comes after the 505 ms of starting pauses, so it arrives during that click wait.
    GameRun run = RunLinesIn(folder, "mov %7,5\ntextspeed 0\nあ@\n", "", options);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.error, c.error) << c.input;
    EXPECT_EQ(run.state->vars.num[7], c.value) << c.input;
    EXPECT_EQ(log.find("バージョン情報"), std::string::npos) << c.input;  // no version box
  }
}

TEST(WindowCommands, MenuItemCommandsLetMessagesPassAroundTheirCommand) {
  TempFolder folder;
  GameRun run = RunLinesIn(folder, "menu_full\n", "");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->app.full_screen, 1);
  // 50 rounds of 3 ms sleep before the command and 50 after (an empty pump adds 1 ms of virtual
  // time), beside the 505 ms of pauses at the start of the game.
  int64_t rounds_ms = HeadlessElapsedMs(*run.state->platform) - 505;
  // 100 rounds of 3 ms give the lower bound of 300; 1 ms more for each empty pump gives 400.
  EXPECT_GE(rounds_ms, 300);
  EXPECT_LE(rounds_ms, 400);
}

TEST(WindowCommands, SystemcallWords) {
  TempFolder folder;
  GameRun run = RunLinesIn(folder, "systemcall automode\nmenu_window\n", "");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->waits.auto_mode, 1);
  GameRun bad = RunLinesIn(folder, "systemcall nosuch\n", "");
  EXPECT_EQ(bad.error, "エラー: systemcall命令へのパラメータが間違っています。");
  // "save" is a known word, so it gets a different message from a misspelt one.
  GameRun later = RunLinesIn(folder, "systemcall save\n", "");
  EXPECT_EQ(later.error, "命令エラー: 命令\"systemcall save\"はこの版ではまだ使えません。");
}

TEST(MorvSystemCallTest, WordsAreExactAndCaseSensitive) {
  WindowHarness h("", {kIdNo});
  MorvSystemCall(h.s, "automode");
  EXPECT_EQ(h.s.waits.auto_mode, 1);
  // Set by hand so that "skipoff" is seen to clear both flags, auto mode as well as skipping.
  h.s.waits.skip_mode = 1;
  MorvSystemCall(h.s, "skipoff");
  EXPECT_EQ(h.s.waits.auto_mode, 0);
  EXPECT_EQ(h.s.waits.skip_mode, 0);
  MorvSystemCall(h.s, "skip");
  EXPECT_EQ(h.s.waits.skip_mode, 1);
  MorvSystemCall(h.s, "full");
  EXPECT_EQ(h.s.app.full_screen, 1);
  MorvSystemCall(h.s, "window");
  EXPECT_EQ(h.s.app.full_screen, 0);
  MorvSystemCall(h.s, "close");  // answered No: the window stays
  EXPECT_EQ(h.s.run.quitting, 0);
  // A plain try block, because the message is read from the state after the throw; ADD_FAILURE
  // catches a call that returns normally. The stored message lacks the "エラー: " prefix seen in
  // run.error.
  try {
    MorvSystemCall(h.s, "Close");
    ADD_FAILURE() << "no error";
  } catch (const EngineExit&) {
    EXPECT_EQ(Utf8Of(h.s.last_error.message), "システムコールの文字列が不正です。");
  }
}

}  // namespace
