/*
 * Runs small games that call routines through gosub and through commands declared with defsub, and
 * checks the variables and errors they leave. Both kinds of call and for loops share one stack of
 * 1000 entries, where a call takes one entry and a loop four, so many cases turn on which frame is
 * on top or how much room is left. Each row gives a name, the lines after *start, the expected
 * dump, the expected error and, where needed, lines for the define block.
 */
#include <gtest/gtest.h>

#include "script/game_cases.h"
#include "support/engine_harness.h"

namespace {

// `depth` gosubs deep, then `then`; the routine counts its calls in %0.
std::string NestedCalls(int depth, const std::string& then) {
  // With depth 3, %0 goes 1, 2, 3 and the third call no longer nests but runs `then`. The "end"
  // after it stops the game there, so the calls are not unwound.
  return "gosub *r\nend\n*r\nmov %0,%0+1\nif %0<" + std::to_string(depth) + " gosub *r\n" + then + "\nend\n";
}

TEST(Subroutines, CallsReturnsAndStackLimits) {
  // The limits follow from the entry counts: 996 calls and a loop make 996 + 4 = 1000 and fit,
  // while 997 + 4 = 1001 overflows before %1 is set. A loop that ends leaves its counter one step
  // past the limit, hence %1=2 for "1 to 1".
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

// Two gosubs make the depth 2; return *c drops one frame and jumps to *c instead of the caller,
// leaving 1.
TEST(Subroutines, DepthAfterReturnWithLabel) {
  GameRun run = RunGame({{"0.txt", GameScript("", "gosub *a\n*a\ngosub *b\n*b\nreturn *c\n*c\nend\n")}});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.state->calls.depth, 1);
}

TEST(UserCommands, ParametersAndPrefix) {
  // i% and s% targets store the number of the variable passed, not its value: %7 gives 7 and $8
  // gives 8. In the write-through case i%1 becomes 9, so %%1 means %9 and its 4 turns into 42. The
  // routine *mov must use _mov, since a plain mov would call itself; %20=1 shows that the direct
  // _mov %4,7 did not pass through it. getparam needs the command's own frame on top, so an open
  // for loop hides it.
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

TEST(UserCommands, OverflowMessage) {
  // The label directly follows the first call, and each pass adds a frame: the 1001st call fails
  // before its mov, so %0 stays at 1000.
  GameRun run = RunGame({{"0.txt", GameScript("defsub deep\n", "deep\n*deep\nmov %0,%0+1\ndeep\n")}});
  EXPECT_EQ(run.error, "スタックエラー: defsub文のせいでスタックが溢れました。");
  EXPECT_EQ(run.dump, "%0=1000\n");
}

}  // namespace
