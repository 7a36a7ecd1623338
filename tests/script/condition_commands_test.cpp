/*
 * Tests which commands on a line run after if and notif, and which malformed conditions stop the
 * script. The truth table and the error cases run whole games and look at variables or the error
 * text. The file check works on a ScriptHarness instead, because it has to fill the file log first
 * and then see where the script cursor stops.
 */
#include <gtest/gtest.h>

#include "script/game_cases.h"
#include "script/interpreter.h"
#include "support/engine_harness.h"

namespace {

// The two flags are separate because notif is not the plain reverse of if once conditions are
// joined: it flips each comparison but keeps the joining sign. With %0 = 1 and %1 = 2, the
// condition %0==1 && %1==3 runs neither line, while %0==1 | %1==3 runs both.
struct ConditionCase {
  const char* condition;
  bool if_runs;
  bool notif_runs;
};

TEST(Conditions, TruthTable) {
  const ConditionCase cases[] = {
      {"%0==1", true, false},
      {"%0=1", true, false},
      {"%0 != 1", false, true},
      {"%0<>1", false, true},
      {"%0<2", true, false},
      {"%0<=1", true, false},
      {"%0>1", false, true},
      {"%0>=1", true, false},
      {"%0+1 == %1*1", true, false},
      {"-1 < 0", true, false},
      {"\"a\"<\"b\"", true, false},
      {"$0==\"abc\"", true, false},
      {"$1==\"\"", true, false},
      {"\"ab\"<\"abc\"", true, false},
      {"\"あ\">\"z\"", true, false},  // bytes compare unsigned: 0x82 is above 'z'
      {"$0+\"d\" == \"abcd\"", true, false},
      {"%0==1 & %1==2", true, false},
      {"%0==1 && %1==3", false, false},
      {"%0==2 & %1==3", false, true},
      {"%0==1 | %1==3", true, true},
      {"%0==2 || %1==3", false, true},
      {"%0==1 | %1==2 | %0==9", true, true},
      {"lchk *start", true, false},
      {"lchk *elsewhere", false, true},
      {"fchk \"a.bmp\"", false, true},
  };
  for (const auto& c : cases) {
    std::string lines = "mov %0,1\nmov %1,2\nmov $0,\"abc\"\n";
    // Two commands follow the condition, so %10 and %11 together show that a false condition drops
    // the whole rest of the line and not just the next command.
    lines += "if " + std::string(c.condition) + " mov %10,1 : mov %11,1\n";
    lines += "notif " + std::string(c.condition) + " mov %12,1\nend\n";
    GameRun run = RunGame({{"0.txt", GameScript("", lines)}});
    ASSERT_EQ(run.error, "") << c.condition;
    EXPECT_EQ(run.state->vars.num[10], c.if_runs ? 1 : 0) << "if " << c.condition;
    EXPECT_EQ(run.state->vars.num[11], c.if_runs ? 1 : 0) << "if " << c.condition;
    EXPECT_EQ(run.state->vars.num[12], c.notif_runs ? 1 : 0) << "notif " << c.condition;
  }
}

TEST(Conditions, Errors) {
  RunCases({
      {"& then |", "if 1==1 & 1==1 | 1==1 mov %0,1\n", "", "エラー: &と|は混在させないでください。"},
      {"| then &", "if 1==2 | 1==1 & 1==1 mov %0,1\n", "", "エラー: &と|は混在させないでください。"},
      // With &, the first unsatisfied condition ends the line: the division is never read.
      {"& stops at the first unsatisfied", "if 1==2 & 1/0==1 mov %1,1\nmov %2,1\nend\n", "%2=1\n", ""},
      {"| reads every condition", "if 1==1 | 1/0==1 mov %0,1\n", "", "０除算エラー: ０で除算しました。"},
      {"no operator", "if %0 1 mov %0,1\n", "", "エラー: if条件式が間違っています。"},
      {"lone !", "if %0 ! 1 mov %0,1\n", "", "エラー: if条件式が間違っています。"},
      {"word starting with f", "if foo==1 mov %0,1\n", "", "エラー: if条件式が間違っています。"},
      // A numeric alias starting with l is taken for lchk.
      {"alias starting with l", "if level==1 mov %0,1\n", "", "エラー: if条件式が間違っています。", "numalias level,1\n"},
      {"fchk in the define block", "end\n", "", "エラー: fchk条件式は、定義ブロックでは使えません。",
       "if fchk \"a\" mov %0,1\n"},
      {"lchk in the define block", "end\n", "", "エラー: lchk条件式は、定義ブロックでは使えません。",
       "if lchk *start mov %0,1\n"},
      {"comparisons work in the define block", "end\n", "%300=1\n", "", "if 1==1 mov %300,1\n"},
      {"false line goes to the next line", "if 1==2 mov %0,1 : mov %1,1\nmov %2,1\nend\n", "%2=1\n", ""},
      {"notif with goto", "notif %0==1 goto *x\nmov %1,1\n*x\nmov %2,1\nend\n", "%2=1\n", ""},
  });
}

// File names compare upper-cased with '/' taken as '\'.
TEST(Conditions, FileCheckReadsTheFileLog) {
  const struct {
    const char* name;
    const char* rest;  // what the line leaves to run
  } cases[] = {{"bg/a.BMP", "mov %0,1\n"}, {"bg/b.bmp", ""}};
  for (const auto& c : cases) {
    // Both cases ask about a name against a log that holds one entry. bg/a.BMP matches BG\A.bmp
    // once case and slashes are evened out; bg/b.bmp does not.
    ScriptHarness h(std::string("if fchk \"") + c.name + "\" mov %0,1\n");
    RecordName(h.s.logs.file_log, "BG\\A.bmp");
    EXPECT_EQ(h.Catch([](EngineState& s) {
      // The cursor skips the three characters of "if ", since the command is called directly and
      // expects to start at its condition.
      s.script.cursor = 3;
      CommandDispatcher(s, "if", 0);
    }), "") << c.name;
    // The text left at the cursor is the result: a true condition stops before the command, a
    // false one has used up the line, its line end included.
    EXPECT_EQ(std::string(h.s.script.bytes.data() + h.s.script.cursor), c.rest) << c.name;
  }
}

}  // namespace
