#include <gtest/gtest.h>

#include <cstdio>

#include "platform/headless_backend.h"
#include "script/command_runner.h"
#include "script/script_reset.h"

namespace {

TEST(QueryCommands, VersionAndScreenSize) {
  GameRun run = RunLines("getversion %0:getversion %1+1:getwindowsize %3,%4");
  EXPECT_EQ(run.error, "");
  // getversion takes the variable number as a whole expression: %1+1 names %2.
  EXPECT_EQ(run.dump, "%0=293\n%2=293\n%3=640\n%4=480\n");
  GameRun wide = RunGame({{"0.txt", ";mode800\n" + GameScript("", "getwindowsize %0,%1\nend\n")}});
  EXPECT_EQ(wide.dump, "%0=800\n%1=600\n");
}

TEST(QueryCommands, CaptionSetsTheWindowTitle) {
  ScriptHarness h("\"勇者\"+$0");
  h.s.platform = CreateHeadlessBackend({});
  h.s.vars.str[0] = SjisOf("の冒険");
  ASSERT_EQ(RunCommand(h, "caption"), "");
  EXPECT_EQ(HeadlessWindowState(*h.s.platform)->title_sjis, SjisOf("勇者の冒険"));
}

// isfull, ispage and checkpage read the state kept by the window, the text waits and the history.
TEST(QueryCommands, EngineStateQueries) {
  struct Case {
    const char* command;
    const char* args;
    int full_screen, pending_wait_kind, page_count;
    int32_t expected;
  } cases[] = {
      {"isfull", "%0", 0, 1, 5, 0},    {"isfull", "%0", 1, 0, 0, 1},
      {"ispage", "%0", 1, 0, 5, 0},    {"ispage", "%0", 0, 1, 0, 1},
      {"checkpage", "%0,2", 0, 0, 2, 1}, {"checkpage", "%0,3", 0, 0, 2, 0},
      {"checkpage", "%0,0", 0, 0, 0, 1}, {"checkpage", "%0,1", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.args);
    h.s.vars.num[0] = 77;
    h.s.app.full_screen = c.full_screen;
    h.s.textgosub.pending_wait_kind = c.pending_wait_kind;
    h.s.history.page_count = c.page_count;
    EXPECT_EQ(RunCommand(h, c.command), "") << c.command << " " << c.args;
    EXPECT_EQ(h.s.vars.num[0], c.expected) << c.command << " " << c.args << " page count " << c.page_count;
  }
}

TEST(QueryCommands, ChkdbgLooksForTheMarkerFile) {
  // %300 is a global variable, so it keeps the define block's result into the game.
  GameRun with_marker = RunGame({{"0.txt", GameScript("chkdbg %300\n", "end\n")}, {"70238804", ""}});
  EXPECT_EQ(with_marker.dump, "%300=1\n");
  GameRun without = RunGame({{"0.txt", GameScript("mov %300,5:chkdbg %300\n", "end\n")}});
  EXPECT_EQ(without.dump, "");
  EXPECT_EQ(RunLines("chkdbg %0").error, "構文エラー: 不正な命令\"chkdbg\"です。");  // define block only
}

TEST(QueryCommands, DiagnosticSettings) {
  GameRun run = RunLines("debuglog 3+4:mov %0,1:div %0,0", "errorsave\n");
  EXPECT_EQ(run.error, "０除算エラー: ０で除算しました。");
  EXPECT_EQ(run.state->diagnostics.debug_log, 7);
  EXPECT_EQ(run.state->diagnostics.error_save, 1);
  // A new reset cycle clears the debug log setting; the error-save setting stays for the process.
  ResetScriptForCycle(*run.state);
  EXPECT_EQ(run.state->diagnostics.debug_log, 0);
  EXPECT_EQ(run.state->diagnostics.error_save, 1);
  EXPECT_EQ(RunLines("mov %0,1", "").state->diagnostics.error_save, 0);
  EXPECT_EQ(RunLines("errorsave").error, "構文エラー: 不正な命令\"errorsave\"です。");
}

TEST(QueryCommands, TestfuncEndsTheRunWithTwoNumbers) {
  GameRun run = RunLines("testfunc\nmov %0,1");
  EXPECT_EQ(run.exit_code, 1);
  // Caption and text are the same two numbers: "a b: a b".
  int a = 0, b = 0, c = 0, d = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(run.error.c_str(), "%d %d: %d %d%n", &a, &b, &c, &d, &consumed), 4) << run.error;
  EXPECT_EQ(static_cast<size_t>(consumed), run.error.size()) << run.error;
  EXPECT_EQ(a, c);
  EXPECT_EQ(b, d);
  EXPECT_EQ(run.dump, "");
}

}  // namespace
