/*
 * Tests the commands that move the script cursor: loops, subroutines, user commands, conditions,
 * jumps and restarts. Most tests are tables of small scripts that RunCases plays as whole games,
 * comparing the error, the exit code and the variables left. Loops and calls share one stack of
 * limited size, and several cases depend on how many entries a frame takes and on which kind of
 * frame is on top. Variables that hold zero do not appear in a dump, so an absent number often
 * means that a line was skipped.
 */
#include <gtest/gtest.h>

#include "script/interpreter.h"
#include "support/engine_harness.h"

namespace {

// A game whose *start block is `lines`, expected to leave `dump` and `error` ("" for a clean end).
struct GameCase {
  const char* name;
  std::string start_lines;
  // Compared even when an error is expected, so a case also shows how far the script came before
  // it stopped.
  std::string dump;
  std::string error;
  // Stands last with a default, so that cases without define lines can leave it out.
  std::string define_lines = "";
};

void RunCases(const std::vector<GameCase>& cases) {
  // A runaway script ends with the statement limit (exit 3) rather than hanging the test.
  EngineOptions options;
  // Far more than these scripts need, so reaching it means that a loop does not end.
  options.max_statements = 1000000;
  for (const auto& c : cases) {
    GameRun run = RunGame({{"0.txt", GameScript(c.define_lines, c.start_lines)}}, options);
    EXPECT_EQ(run.error, c.error) << c.name;
    // A script error gives exit code 1. The statement limit gives 3, so a runaway script fails
    // here whatever its case expects.
    EXPECT_EQ(run.exit_code, c.error.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(run.dump, c.dump) << c.name << "\n" << c.start_lines;
  }
}

// A finished loop leaves its variable one step past the limit: 1 to 3 ends with %0 = 4, and 4 to 9
// by 2 runs for 4, 6 and 8 and ends with 10. Counting down from 5 to 1 ends at 0, which is why
// that dump has no %0. A loop left by break keeps the value it had, as in the label case with %0 =
// 4. The misspelt to and step cases still show %0=1, because the start value is stored before the
// rest of the header is read.
TEST(Loops, CountBreakAndNest) {
  RunCases({
      {"three iterations", "for %0=1 to 3\nmov %1,%1+1\nnext\nend\n", "%0=4\n%1=3\n", ""},
      {"body on the header line", "for %0 = 1 to 3 : mov %1,%1+%0 : next\nend\n", "%0=4\n%1=6\n", ""},
      {"no iteration", "for %0=5 to 1\nmov %1,99\nnext\nmov %2,1\nend\n", "%0=5\n%2=1\n", ""},
      {"negative step", "for %0=5 to 1 step -1\nmov %1,%1+%0\nmov %2,%2+1\nnext\nend\n", "%1=15\n%2=5\n", ""},
      {"expressions and upper case", "mov %9,2\nFOR %0=%9*2 TO %9+7 step %9\nmov %1,%1+1\nNEXT\nend\n",
       "%0=10\n%1=3\n%9=2\n", ""},
      {"step 0 runs until break", "for %0=1 to 3 step 0\nmov %1,%1+1\nif %1==10 break\nnext\nend\n",
       "%0=1\n%1=10\n", ""},
      {"break leaves the inner loop only",
       "for %0=1 to 3\nfor %1=1 to 3\nif %1==2 break\nmov %2,%2+1\nnext\nmov %3,%3+1\nnext\nend\n",
       "%0=4\n%1=2\n%2=3\n%3=3\n", ""},
      {"break to a label", "for %0=1 to 9\nif %0==4 break *out\nnext\nmov %1,1\n*out\nmov %2,1\nend\n",
       "%0=4\n%2=1\n", ""},
      // The search for next does not count nesting: it stops at the inner loop's next, and the
      // outer next then finds no loop.
      {"skipped outer loop resumes after the inner next",
       "for %0=5 to 1\nfor %1=1 to 2\nmov %2,1\nnext\nmov %3,1\nnext\nend\n", "%0=5\n%3=1\n",
       "スタックエラー: next文とfor文が正しく対応していません。"},
      {"no next before the end", "for %0=2 to 1\nmov %1,1\n", "%0=2\n", "スクリプトエラー: ファイルの終端に達しました。"},
      {"next alone", "next\n", "", "スタックエラー: next文とfor文が正しく対応していません。"},
      {"break alone", "break\n", "", "スタックエラー: break文とfor文が正しく対応していません。"},
      {"break on a call frame", "gosub *s\n*s\nbreak\n", "", "スタックエラー: break文とfor文が正しく対応していません。"},
      {"missing =", "for %0 1 to 3\n", "",
       "構文エラー: for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"no variable", "for 0=1 to 3\n", "", "構文エラー: for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"misspelt to", "for %0=1 till 3\n", "%0=1\n",
       "構文エラー: for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"misspelt step", "for %0=1 to 3 steps 2\n", "%0=1\n",
       "構文エラー: for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"variable out of range", "for %4096=1 to 3\n", "", "エラー: 変数番号が範囲外をさしています。"},
  });
}

TEST(Loops, StatementLimitStopsAStepZeroLoop) {
  EngineOptions options;
  // With step 0 the variable stays at 1 and never passes 3, so the limit is what ends this game.
  // It is kept low to make the test quick.
  options.max_statements = 10000;
  GameRun run = RunGame({{"0.txt", GameScript("", "for %0=1 to 3 step 0\nnext\nend\n")}}, options);
  EXPECT_EQ(run.exit_code, 3);
}

// `depth` gosubs deep, then `then`; the routine counts its calls in %0.
std::string NestedCalls(int depth, const std::string& then) {
  // Below the wanted depth the if line calls *r again; at that depth the condition is false and
  // `then` runs with exactly `depth` frames on the stack. For a depth of 3, %0 goes 1, 2, 3 and
  // the third call goes on to `then`. The end after it stops the game there, so the calls are not
  // unwound unless `then` does so.
  return "gosub *r\nend\n*r\nmov %0,%0+1\nif %0<" + std::to_string(depth) + " gosub *r\n" + then + "\nend\n";
}

// The stack holds 1000 entries. A call takes one, so 999 calls leave room for one more, and a
// depth of 1001 fails with %0 = 1000. A loop takes four: 996 + 4 fits and 997 + 4 does not. A
// plain return needs a call frame on top, so inside a for it is an error, while return with a
// label and noreturn drop whatever frame is on top, loop or call.
TEST(Subroutines, CallsReturnsAndStackLimits) {
  RunCases({
      {"gosub and return", "gosub *sub\nmov %1,%0+1\nend\n*sub\nmov %0,1\nreturn\n", "%0=1\n%1=2\n", ""},
      {"return to the rest of the line", "gosub *sub : mov %1,2\nend\n*sub\nmov %0,1 : return : mov %0,9\n",
       "%0=1\n%1=2\n", ""},
      {"return with a label", "gosub *sub\nmov %9,1\n*sub\nreturn *after\n*after\nmov %1,1\nend\n", "%1=1\n", ""},
      {"label by string", "mov $0,\"*b\"\ngoto $0\n*a\nmov %0,1\n*b\nmov %1,1\nend\n", "%1=1\n$0=*b\n", ""},
      {"return alone", "return\n", "", "スタックエラー: returnとgosub文が正しく対応していません。"},
      {"noreturn alone", "noreturn\n", "", "スタックエラー: noreturnとgosub文が正しく対応していません。"},
      {"noreturn drops the frame", "gosub *sub\nend\n*sub\nnoreturn\nmov %0,1\nreturn\n", "%0=1\n",
       "スタックエラー: returnとgosub文が正しく対応していません。"},
      {"return inside for", "gosub *sub\nend\n*sub\nfor %0=1 to 3\nreturn\n", "%0=1\n",
       "スタックエラー: おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。"},
      // A loop frame dropped by return *label or noreturn goes whole: the call frame under it
      // still brings the routine back to its caller.
      {"return *label drops a whole loop frame",
       "gosub *sub\nmov %5,1\nend\n*sub\nfor %0=1 to 3\nreturn *inner\nnext\n*inner\nreturn\n", "%0=1\n%5=1\n", ""},
      {"noreturn drops a whole loop frame", "gosub *sub\nmov %5,1\nend\n*sub\nfor %0=1 to 3 : noreturn : return\n",
       "%0=1\n%5=1\n", ""},
      {"999 calls deep, then a call", NestedCalls(999, "gosub *leaf\nend\n*leaf\nreturn"), "%0=999\n", ""},
      {"gosub overflow", NestedCalls(1001, ""), "%0=1000\n", "スタックエラー: gosub文のせいでスタックが溢れました。"},
      {"a loop fits in the last four entries", NestedCalls(996, "for %1=1 to 1 : next"), "%0=996\n%1=2\n", ""},
      {"for overflow", NestedCalls(997, "for %1=1 to 1 : next"), "%0=997\n",
       "スタックエラー: for文のせいでスタックが溢れました。"},
      {"missing label", "gosub *nowhere\n", "", "ラベルエラー: ラベル*nowhereは存在しません"},
  });
}

// The two gosubs bring the depth to 2. return *c drops the inner frame and jumps instead of going
// back, so the frame of *a is still there at the end.
TEST(Subroutines, DepthAfterReturnWithLabel) {
  GameRun run = RunGame({{"0.txt", GameScript("", "gosub *a\n*a\ngosub *b\n*b\nreturn *c\n*c\nend\n")}});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->calls.depth, 1);
}

// getparam reads the caller's arguments in order. A plain target takes the value, while i% and s%
// take the number of the variable passed: for %9, i%1 stores 9, and _mov %%1 then writes to the
// caller's %9. In the mov case the routine has to use _mov, since a plain mov would call the
// routine again. %20 counts one entry there, which shows that the caller's own _mov went past it.
// %21 receives the number 0 and so is missing from that dump.
TEST(UserCommands, ParametersAndPrefix) {
  RunCases({
      {"every kind of target",
       "mycmd 3+4, \"ab\"+\"c\", *Label, %7, $8\nmov %20,1\nend\n*mycmd\ngetparam %0, $1, $2, i%3, s%4\nreturn\n",
       "%0=7\n%3=7\n%4=8\n%20=1\n$1=abc\n$2=*label\n", "", "defsub mycmd\n"},
      {"arguments not read run as statements", "mycmd 1 mov %5,9\nend\n*mycmd\ngetparam %0\nreturn\n",
       "%0=1\n%5=9\n", "", "defsub mycmd\n"},
      {"reference targets write through", "mov %9,4\nsetvar %9, 42\nend\n*setvar\ngetparam i%1, %2\n_mov %%1,%2\nreturn\n",
       "%1=9\n%2=42\n%9=42\n", "", "defsub setvar\n"},
      {"_ calls the built-in past a user command of that name",
       "mov %0,5\n_mov %4,7\nend\n*mov\ngetparam i%21,%22\n_mov %%21,%22\n_mov %20,%20+1\nreturn\n",
       "%0=5\n%4=7\n%20=1\n%22=5\n", "", "defsub mov\n"},
      {"nested user commands", "outer 2\nend\n*outer\ngetparam %0\ninner %0*10\nreturn\n*inner\ngetparam %1\nreturn\n",
       "%0=2\n%1=20\n", "", "defsub outer\ndefsub inner\n"},
      {"declared but no label", "mycmd\n", "", "ラベルエラー: ラベル*mycmdは存在しません", "defsub mycmd\n"},
      {"underscore name", "end\n", "", "エラー: defsubサブルーチンの一文字目に_は使えません。", "defsub _x\n"},
      {"defsub after game", "defsub x\n", "", "構文エラー: 不正な命令\"defsub\"です。"},
      {"bad target", "c 1\n*c\ngetparam x1\n", "", "エラー: getparam指定が間違っています。", "defsub c\n"},
      {"target out of range", "c 1\n*c\ngetparam $4096\n", "", "エラー: 変数番号が範囲外をさしています。", "defsub c\n"},
      {"i% needs a numeric variable", "c 1\n*c\ngetparam i%0\n", "",
       "エラー: 数字変数があるべきところで数字変数がありません", "defsub c\n"},
      {"s% needs a string variable", "c %1\n*c\ngetparam s%0\n", "",
       "エラー: 文字変数があるべきところで数字変数がありません", "defsub c\n"},
      {"caller gives too few arguments", "c 1\n*c\ngetparam %0,%1\n", "%0=1\n",
       "構文エラー: コンマが必要なところにコンマが有りません。", "defsub c\n"},
      {"outside a call", "getparam %0\n", "", "スタックエラー: getparamはdefsubで定義した命令の中でしか使えません。"},
      {"on a loop frame", "c\n*c\nfor %0=1 to 2\ngetparam %1\n", "%0=1\n",
       "スタックエラー: getparamはdefsubで定義した命令の中でしか使えません。", "defsub c\n"},
  });
}

// The routine calls itself without returning. A thousand calls fit, each adding 1 to %0, and the
// next one fails. The message names defsub, where the same overflow through gosub names gosub.
TEST(UserCommands, OverflowMessage) {
  GameRun run = RunGame({{"0.txt", GameScript("defsub deep\n", "deep\n*deep\nmov %0,%0+1\ndeep\n")}});
  EXPECT_EQ(run.error, "スタックエラー: defsub文のせいでスタックが溢れました。");
  EXPECT_EQ(run.dump, "%0=1000\n");
}

// States for one condition whether the rest of an if line and of a notif line runs. For %0==2 &
// %1==3 both comparisons fail, so notif runs; when just one fails, as in %0==1 && %1==3, neither
// line does.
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
    // The conditions in the table rely on these values: %0 is 1, %1 is 2 and $0 is abc, while $1
    // stays empty.
    std::string lines = "mov %0,1\nmov %1,2\nmov $0,\"abc\"\n";
    lines += "if " + std::string(c.condition) + " mov %10,1 : mov %11,1\n";
    // The results go to %10, %11 and %12, away from the variables under test, so the if line
    // cannot change what the notif line compares.
    lines += "notif " + std::string(c.condition) + " mov %12,1\nend\n";
    GameRun run = RunGame({{"0.txt", GameScript("", lines)}});
    ASSERT_EQ(run.error, "") << c.condition;
    EXPECT_EQ(run.state->vars.num[10], c.if_runs ? 1 : 0) << "if " << c.condition;
    EXPECT_EQ(run.state->vars.num[11], c.if_runs ? 1 : 0) << "if " << c.condition;
    EXPECT_EQ(run.state->vars.num[12], c.notif_runs ? 1 : 0) << "notif " << c.condition;
  }
}

// Joined conditions are read from left to right. With | all of them are read even after a true
// one, so a later 1/0 still stops the script. The two define block cases put their if before
// *start, which is why their start lines hold nothing but end.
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
    // The game in the truth table has an empty file log for a.bmp; here the log is filled by hand,
    // so the true result of fchk can be seen too.
    ScriptHarness h(std::string("if fchk \"") + c.name + "\" mov %0,1\n");
    RecordName(h.s.logs.file_log, "BG\\A.bmp");
    EXPECT_EQ(h.Catch([](EngineState& s) {
      s.script.cursor = 3;
      CommandDispatcher(s, "if", 0);
    }), "") << c.name;
    EXPECT_EQ(std::string(h.s.script.bytes.data() + h.s.script.cursor), c.rest) << c.name;
  }
}

// jumpf and jumpb go on right after the mark they find, so the text behind ~ runs again on each
// jumpb. skip counts lines from the current one: skip 2 passes over the next line alone, skip -1
// goes to the line before, and an empty line counts too. A tablegoto index below 0 picks the first
// label, while 3 with three labels looks for a fourth and stops at the missing comma. labelexist
// ignores case, and its 0 for *nowhere leaves %1 out of the dump.
TEST(Jumps, MarksLinesTablesAndLabels) {
  RunCases({
      {"jumpf", "jumpf\nmov %0,1\n~mov %1,1\nend\n", "%1=1\n", ""},
      // × is 0x81 0x7E in Shift_JIS: its second byte is not a mark.
      {"jumpf steps over two-byte characters", "jumpf\n;×x\n~mov %1,1\nend\n", "%1=1\n", ""},
      {"jumpb", "~mov %1,%1+1\nmov %0,%0+1\nif %0<3 jumpb\nend\n", "%0=3\n%1=3\n", ""},
      {"jumpb steps over two-byte characters", "~mov %1,%1+1\n;×x\nmov %0,%0+1\nif %0<3 jumpb\nend\n",
       "%0=3\n%1=3\n", ""},
      {"jumpb finds a mark after a two-byte character", ";×~\nmov %0,%0+1\nif %0<3 jumpb\nend\n", "%0=3\n", ""},
      {"jumpf without a mark", "jumpf\n;×\nend\n", "", "エラー: jumpf命令が~を見つけられませんでした。"},
      {"jumpb without a mark", ";×\njumpb\n", "", "エラー: jumpb命令が~を見つけられませんでした。"},
      {"skip to the second following line", "skip 2\nmov %0,1\nmov %1,1\nmov %2,1\nend\n", "%1=1\n%2=1\n", ""},
      {"skip 0", "skip 0 : mov %0,1\nend\n", "%0=1\n", ""},
      {"skip back one line", "mov %0,%0+1\nif %0<3 skip -1\nend\n", "%0=3\n", ""},
      {"skip back two lines", "mov %1,%1+1\nmov %0,%0+1\nif %0<3 skip -2\nend\n", "%0=3\n%1=3\n", ""},
      {"skip back over an empty line", "mov %0,%0+1\n\nif %0<3 skip -2\nend\n", "%0=3\n", ""},
      {"skip past the end", "skip 1000\n", "", "構文エラー: SKIPがスクリプトの範囲を飛び出しました。"},
      // The script's first line (*define) cannot be reached backward.
      {"skip back to the first line", "skip -3\n", "", "構文エラー: SKIPがスクリプトの範囲を飛び出しました。"},
      {"tablegoto 0", "tablegoto 0,*a,*b,*c\n*a\nmov %0,1\n*b\nmov %1,1\n*c\nmov %2,1\nend\n", "%0=1\n%1=1\n%2=1\n",
       ""},
      {"tablegoto 2", "tablegoto 2,*a,*b,*c\n*a\nmov %0,1\n*b\nmov %1,1\n*c\nmov %2,1\nend\n", "%2=1\n", ""},
      {"tablegoto below 0", "tablegoto -5, *a, *b\n*b\nend\n*a\nmov %0,1\nend\n", "%0=1\n", ""},
      {"tablegoto list too short", "tablegoto 3,*a,*b,*c\n*a\n*b\n*c\nend\n", "",
       "構文エラー: コンマが必要なところにコンマが有りません。"},
      {"labelexist", "labelexist %0,*start\nlabelexist %1,*nowhere\nlabelexist %2,\"*START\"\nend\n", "%0=1\n%2=1\n",
       ""},
      {"labelexist needs a numeric variable", "labelexist $0,*start\n", "",
       "エラー: labelexistの第一引数は数字変数です。"},
  });
}

// The first cycle sets %200 to 1 and %0 to 5 and resets from inside a subroutine. The second finds
// %200 still set and goes to *second, where %0 has been cleared, so %1 becomes 0 + 1 = 1. Had %0
// survived, it would be 6.
TEST(Restart, ResetKeepsGlobalsAndStartsAgain) {
  RunCases({
      {"reset", "if %200==1 goto *second\nmov %200,1\nmov %0,5\ngosub *sub\n*second\nmov %1,%0+1\nend\n*sub\nreset\n",
       "%1=1\n%200=1\n", ""},
  });
}

// definereset reloads the script and runs the define block again: the define block sets a
// global that the first game cycle clears, and the second cycle finds it set again.
TEST(Restart, DefineResetRunsTheDefineBlockAgain) {
  // In the first cycle *again has not been passed, so lchk is false, %250 is set to 0 and
  // definereset follows. In the second the define block has put 7 back and lchk is true, so %251
  // copies the 7. Without the second run of the define block both would be 0.
  GameRun run = RunGame({{"0.txt", GameScript("mov %250,7\n",
                                              "if lchk *again goto *check\nmov %250,0\n*again\ndefinereset\n"
                                              "*check\nmov %251,%250\nend\n")}});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%250=7\n%251=7\n");
  // The label log has to outlive definereset, or the second cycle would not branch to *check and
  // the script would reset again and again. Labels are logged without their asterisk.
  EXPECT_TRUE(NameLogged(run.state->logs.label_log, "again"));
}

}  // namespace
