// The click and timer traps: what fires them, when the jump happens, stop and resume, and the
// argument errors.
#include <gtest/gtest.h>

#include "input/traps.h"
#include "input_test_support.h"
#include "script/game_cases.h"
#include "script/labels.h"

namespace {

// A row whose trap must not jump leaves both bounds at 0, since the time in %2 is compared for
// jumping rows alone.
struct TrapCase {
  const char* name;
  const char* lines;  // %1 = 1 when the trap jumped to *hit; %2 = the game timer there
  const char* input;
  int32_t jumped;
  int32_t at_least = 0, at_most = 0;  // checked when jumped
};
// Makes GoogleTest show the row's name in a failure; without it the struct would be printed as raw
// bytes.
void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.name; }

class TrapFiring : public testing::TestWithParam<TrapCase> {};

// The jump is seen from inside the script: %1 becomes 1 at *hit, and the game timer, reset on the
// first line, is read into %2 straight after, so it tells how far into the script the trap fired.
TEST_P(TrapFiring, JumpsWhenItsTriggerComes) {
  const TrapCase& c = GetParam();
  // The end before *hit keeps a script that runs through without a jump from falling into the
  // label and setting %1. A row that finishes with its own label, such as *other, gets that same
  // end as the label's body, so a jump there leaves %1 at 0.
  const std::string lines = std::string("resettimer\n") + c.lines + "\nend\n*hit\nmov %1,1\ngettimer %2\n";
  GameRun run = RunWithInput(lines, c.input);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[1], c.jumped);
  if (c.jumped) {
    EXPECT_GE(run.state->vars.num[2], c.at_least);
    EXPECT_LE(run.state->vars.num[2], c.at_most);
  }
}

// The second wait in the jumping rows tells a jump after the first wait from a late one: a click
// at 300 must give a time of 1000 to 1002, while a jump after both waits would give about 2000.
// TimerTrapFiresOnTime allows up to 310 because its loop waits 10 ms a turn, so the trap may be
// noticed one turn after it falls due at 300.
INSTANTIATE_TEST_SUITE_P(
    Table, TrapFiring,
    testing::Values(
        // The wait runs its full time; the jump comes right after it.
        TrapCase{"ClickDuringWaitJumpsAfterIt", "trap *hit\nwait 1000\nwait 1000", "300 click\n", 1, 1000, 1002},
        TrapCase{"NoClickNoJump", "trap *hit\nwait 1000", "", 0},
        TrapCase{"OffDisarms", "trap *hit\ntrap off\nwait 1000", "300 click\n", 0},
        TrapCase{"RightClickDoesNotFireLeftTrap", "trap *hit\nwait 1000", "300 rclick\n", 0},
        TrapCase{"LrTrapFiresOnRightClick", "lr_trap *hit\nwait 1000\nwait 1000", "300 rclick\n", 1, 1000, 1002},
        TrapCase{"RTrapIgnoresLeftClick", "r_trap *hit\nwait 1000", "300 click\n", 0},
        TrapCase{"RTrapFiresOnRightClick", "r_trap *hit\nwait 1000\nwait 1000", "300 rclick\n", 1, 1000, 1002},
        // A release still in the queue fires it between statements: here the loop's waits do not
        // take messages, so the release stays queued until the trap takes it.
        TrapCase{"Trap2FiresOnSkipMode", "trap2 *hit\nwait 500\nwait 1000", "100 menu 40006\n", 1, 500, 502},
        TrapCase{"PlainTrapIgnoresSkipMode", "trap *hit\nwait 500", "100 menu 40006\n", 0},
        TrapCase{"Lr_trap2FiresOnRightClick", "lr_trap2 *hit\nwait 500\nwait 1000", "100 rclick\n", 1, 500, 502},
        // A click before the trap is set does not fire it.
        TrapCase{"EarlierClickDiscarded", "wait 500\ntrap *hit\nwait 500", "100 click\n", 0},
        TrapCase{"TimerTrapFiresOnTime", "timertrap *hit,300\n*l\nwait 10\ngoto *l", "", 1, 300, 310},
        TrapCase{"TimerTrapOff", "timertrap *hit,300\ntimertrap off\nwait 1000", "", 0},
        // Setting the timer trap switches the click trap off, and the other way round.
        TrapCase{"TimerTrapDisplacesClickTrap", "trap *hit\ntimertrap *other,5000\nwait 1000\nend\n*other",
                 "300 click\n", 0},
        TrapCase{"ClickTrapDisplacesTimerTrap", "timertrap *hit,300\ntrap *other\nwait 1000\nend\n*other", "", 0},
        TrapCase{"StoppedClickRemembered", "trap *hit\ntrap stop\nwait 1000\nmov %4,1\ntrap resume\nmov %4,2",
                 "300 click\n", 1, 1000, 1002},
        TrapCase{"StoppedTimerRemembered", "timertrap *hit,100\ntimertrap stop\nwait 500\ntimertrap resume",
                 "", 1, 500, 502},
        TrapCase{"ResumeWithoutFiringKeepsArmed", "trap *hit\ntrap stop\ntrap resume\nwait 500\nwait 500",
                 "200 click\n", 1, 500, 502}),
    [](const testing::TestParamInfo<TrapCase>& p) { return std::string(p.param.name); });

// A bare clock for the trap check itself: only NowMs is asked.
class ManualClock final : public PlatformBackend {
 public:
  // Set by the test alone; sleeping and idling leave it as it is, so a check can be made at an
  // exact millisecond.
  uint32_t now = 0;
  bool IsHeadless() const override { return true; }
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t) override {}
  void IdleTick() override {}
  // Reports no messages, so a release can reach the trap check only if the test puts it in the
  // pending queue itself.
  bool PollEvent(PlatformMessage&) override { return false; }
  bool IsKeyDown(int32_t) override { return false; }
  void GetMousePosition(int32_t& x, int32_t& y) override { x = y = 0; }
  void SetMousePosition(int32_t, int32_t) override {}
  bool CreateMainWindow(int32_t, int32_t) override { return true; }
  void ResizeMainWindow(int32_t, int32_t) override {}
  void SetWindowTitle(const std::string&) override {}
  void ShowMainWindow(bool) override {}
  bool SetFullScreen(bool) override { return true; }
  void MinimizeWindow() override {}
  void SetMenuStripHeight(int32_t) override {}
  void DestroyMainWindow() override {}
  void PresentFrame(const uint8_t*, int32_t, int32_t, int32_t) override {}
  void PresentOverlay(const uint8_t*, int32_t, int32_t) override {}
  int32_t MessageBox(const std::string&, const std::string&, int32_t) override { return kIdOk; }
  int32_t ScreenBitsPerPixel() override { return 32; }
};

// An engine state with a two-label script, set up so that ServiceTraps can be called by hand,
// without running any script statements in between.
struct TrapHarness {
  ScriptHarness h{"*start\nend\n*hit\nend\n"};
  // Not owned: it points at the clock held by h.s.platform and is valid as long as that backend is
  // in place.
  ManualClock* clock = nullptr;
  TrapHarness() {
    auto owned = std::make_unique<ManualClock>();
    // Taken before the move, which leaves owned empty.
    clock = owned.get();
    h.s.platform = std::move(owned);
    BuildLabelIndex(h.s);
    // The cursor starts at *start so that it can stand at *hit only after a trap has moved it
    // there.
    JumpToLabel(h.s, "start");
  }
  // The index from FindLabel is used directly, which holds because the harness script always
  // contains *hit and its labels were indexed in the constructor.
  bool Jumped() { return h.s.script.cursor == h.s.labels.entries[static_cast<size_t>(FindLabel(h.s, "hit"))].offset; }
};

// The due time is smaller than the current time as a plain number, so comparing now >= due would
// fire at once. The check has to go by the distance between the two, modulo 32 bits.
TEST(TimerTrap, SurvivesAClockWrap) {
  TrapHarness t;
  t.clock->now = 0xFFFFFF00u;
  t.h.s.traps.timer_on = 1;
  t.h.s.traps.timer_label = "hit";
  // 0xFFFFFF00 + 0x200 is 0x100 after the wrap, so 0xFF below is one millisecond early and 0x100
  // is exactly on time.
  t.h.s.traps.timer_due_ms = t.clock->now + 0x200u;  // wraps past zero
  ServiceTraps(t.h.s);
  EXPECT_FALSE(t.Jumped()) << "fired before its time";
  t.clock->now = 0x000000FFu;
  ServiceTraps(t.h.s);
  EXPECT_FALSE(t.Jumped());
  t.clock->now = 0x00000100u;
  ServiceTraps(t.h.s);
  EXPECT_TRUE(t.Jumped());
  // Firing clears the label, which leaves the timer trap disarmed.
  EXPECT_TRUE(t.h.s.traps.timer_label.empty());
}

// No click is recorded in the input state here; the queued release is enough to fire the trap.
TEST(ClickTrap, TakesAReleaseStillInTheQueue) {
  TrapHarness t;
  t.h.s.traps.click_label = "hit";
  PlatformMessage release;
  release.kind = MessageKind::LButtonUp;
  PlatformMessage move;
  move.kind = MessageKind::MouseMove;
  // The move in front shows that the search looks past other messages, and the second release
  // shows that one firing takes out a single release.
  t.h.s.messages.pending = {move, release, release};
  ServiceTraps(t.h.s);
  EXPECT_TRUE(t.Jumped());
  ASSERT_EQ(t.h.s.messages.pending.size(), 2u);  // one release taken out, the rest untouched
  EXPECT_EQ(t.h.s.messages.pending[0].kind, MessageKind::MouseMove);
  EXPECT_EQ(t.h.s.messages.pending[1].kind, MessageKind::LButtonUp);
}

// A right-only trap must ignore a left click in both places it could come from, the queue and the
// recorded click, and must not swallow the queued release while doing so.
TEST(ClickTrap, RightOnlyLeavesTheReleaseQueued) {
  TrapHarness t;
  t.h.s.traps.click_label = "hit";
  t.h.s.traps.click_right_only = true;
  PlatformMessage release;
  release.kind = MessageKind::LButtonUp;
  t.h.s.messages.pending = {release};
  t.h.s.input.click = 1;
  ServiceTraps(t.h.s);
  EXPECT_FALSE(t.Jumped());
  EXPECT_EQ(t.h.s.messages.pending.size(), 1u);
  t.h.s.input.right_click = 1;
  ServiceTraps(t.h.s);
  EXPECT_TRUE(t.Jumped());
  // Firing uses up the recorded right click, so the same click cannot be acted on again.
  EXPECT_EQ(t.h.s.input.right_click, 0);
}

// The click at 100 jumps to *t when the wait ends at 500. The second click, at 600, falls into the
// wait after the label; a trap still armed would jump again and raise %5 to 2.
TEST(ClickTrap, FiresOnce) {
  GameRun run = RunWithInput("trap *t\nwait 500\nend\n*t\nadd %5,1\nwait 500\n", "100 click\n600 click\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[5], 1);
}

// While stopped, the trap notes the click in its own state and takes it from the input, yet does
// not jump: %2 stays 0 because *hit is not reached. The noted state is what a later resume would
// act on.
TEST(ClickTrap, AStoppedTrapThatFiredClearsTheClick) {
  GameRun run = RunWithInput("trap *hit\ntrap stop\nwait 500\nmov %1,%0\nend\n*hit\nmov %2,1\n", "100 click\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->traps.click_state, kTrapStoppedAndFired);
  EXPECT_EQ(run.state->input.click, 0);
  EXPECT_EQ(run.state->vars.num[2], 0);
}

// The first release decides and a later one does not overwrite it: 1 for left, -1 for right or
// middle. Without any release the earlier 5 is gone and the variable reads 0.
TEST(TrapValue, NextReleaseStoresItsButton) {
  GameRun left = RunWithInput("mov %1,5\nlr_trap_value %1\nwait 500\n", "100 click\n300 rclick\n");
  EXPECT_EQ(left.state->vars.num[1], 1);
  GameRun right = RunWithInput("lr_trap_value %1\nwait 500\n", "100 rclick\n300 click\n");
  EXPECT_EQ(right.state->vars.num[1], -1);
  GameRun middle = RunWithInput("lr_trap_value %1\nwait 500\n", "100 mclick\n");
  EXPECT_EQ(middle.state->vars.num[1], -1);
  GameRun none = RunWithInput("mov %1,5\nlr_trap_value %1\nwait 500\n", "");
  EXPECT_EQ(none.state->vars.num[1], 0);
}

// The message for lr_trap names trap, as both report a bad argument with the same text. In the
// last row the due time of 0 lets the short wait be enough for the trap to fire and meet the
// missing label.
TEST(TrapCommands, RefuseOtherWords) {
  RunCases({
      {"TrapWord", "trap on\n", "", "構文エラー: trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"LrTrapNumber", "lr_trap 3\n", "",
       "構文エラー: trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"TimerTrapWord", "timertrap go,5\n", "",
       "構文エラー: timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"},
      {"TrapValueString", "lr_trap_value $1\n", "", "構文エラー: lr_trap_valueの引数は数字変数です。"},
      {"MissingLabelWhenFired", "timertrap *nowhere,0\nwait 5\n", "", "ラベルエラー: ラベル*nowhereは存在しません"},
  });
}

}  // namespace
