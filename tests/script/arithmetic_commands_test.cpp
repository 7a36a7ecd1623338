/*
 * Runs short scripts of arithmetic, string and value commands as whole games and compares the
 * variables they leave or the error they stop with. Value cases mostly go through ExpectDumps,
 * which wants no error and an exact dump; error cases compare the error of RunLines directly. Each
 * case is a fresh game, so no variable carries over to the next. The dump leaves out numeric
 * variables that hold zero, which decides how some cases are written.
 */
#include <gtest/gtest.h>

#include "script/command_runner.h"

namespace {

struct DumpCase {
  const char* lines;
  const char* dump;
};

// Checks the error as well as the dump, so a case that stopped early shows its message and not
// just missing variables. The same define lines serve every case in the array.
void ExpectDumps(const DumpCase* begin, const DumpCase* end, const std::string& define = "") {
  for (const DumpCase* c = begin; c != end; ++c) {
    GameRun run = RunLines(c->lines, define);
    EXPECT_EQ(run.error, "") << c->lines;
    EXPECT_EQ(run.dump, c->dump) << c->lines;
  }
}

// Stores wrap at 32 bits: 65536 * 65537 is 2^32 + 65536, which leaves 65536. Division truncates
// toward zero and the remainder takes the sign of the dividend, so -7 and 2 give -3 and -1. The
// remainder of -2147483648 by -1 is 0, which the dump would not show, hence the add of 9 after it.
// In the indirect case %0 is 3, so %%0 is %3 and %[%0+1] is %4.
TEST(ArithmeticCommands, SignsTruncationAndWrapAround) {
  const DumpCase cases[] = {
      {"mov %0,7:add %0,-10", "%0=-3\n"},
      {"mov %0,5:sub %0,8", "%0=-3\n"},
      {"mov %0,-4:mul %0,3", "%0=-12\n"},
      {"mov %0,65536:mul %0,65537", "%0=65536\n"},  // the low 32 bits of the product
      {"mov %0,2147483647:add %0,1", "%0=-2147483648\n"},
      {"mov %0,-2147483648:sub %0,1", "%0=2147483647\n"},
      {"mov %0,-7:div %0,2", "%0=-3\n"},
      {"mov %0,7:div %0,-2", "%0=-3\n"},
      {"mov %0,-7:mod %0,2", "%0=-1\n"},
      {"mov %0,7:mod %0,-2", "%0=1\n"},
      {"mov %0,-2147483648:div %0,-1", "%0=-2147483648\n"},  // wraps instead of trapping
      {"mov %0,-2147483648:mod %0,-1:add %0,9", "%0=9\n"},
      {"inc %0:inc %0:dec %1", "%0=2\n%1=-1\n"},
      {"mov %0,2147483647:inc %0", "%0=-2147483648\n"},
      {"mov %0,3:add %%0,4:add %[%0+1],2*3", "%0=3\n%3=4\n%4=6\n"},
      {"mov $0,\"ab\":add $0,\"日本\"+$0", "$0=ab日本ab\n"},
      {"mov3 %4093,1,2,3", "%4093=1\n%4094=2\n%4095=3\n"},
      {"mov10 %4086,1,2,3,4,5,6,7,8,9,10", "%4086=1\n%4087=2\n%4088=3\n%4089=4\n%4090=5\n%4091=6\n%4092=7\n"
       "%4093=8\n%4094=9\n%4095=10\n"},
  };
  ExpectDumps(std::begin(cases), std::end(cases));
}

// The second divisor is the expression 1-1, so the check has to look at the computed value and not
// at a literal 0.
TEST(ArithmeticCommands, DivisionByZero) {
  EXPECT_EQ(RunLines("mov %0,5:div %0,0").error, "０除算エラー: ０で除算しました。");
  EXPECT_EQ(RunLines("mov %0,5:mod %0,1-1").error, "０除算エラー: ０で剰余演算しました。");
}

// A sum of 8188 + 1 = 8189 bytes is accepted and 8189 + 1 = 8190 is refused. The longer start
// string itself passes mov, so the error comes from add.
TEST(ArithmeticCommands, StringAppendLengthLimit) {
  std::string x8188(8188, 'x');
  GameRun fits = RunLines("mov $0,\"" + x8188 + "\":add $0,\"y\":len %0,$0");
  EXPECT_EQ(fits.error, "");
  EXPECT_EQ(fits.state->vars.num[0], 8189);
  GameRun too_long = RunLines("mov $0,\"" + x8188 + "x\":add $0,\"y\"");
  EXPECT_EQ(too_long.error, "エラー: 足し合わせた結果の文字列が長すぎます。");
}

// Every command of the family that names a variable checks the kind of its first argument first.
TEST(ValueCommands, WrongFirstArgument) {
  struct Case {
    const char* lines;
    const char* error;
  } cases[] = {
      {"mov 5,1", "構文エラー: movの第一引数は数字／文字変数／配列です。"},
      {"mov3 $0,1,2,3", "構文エラー: mov3の第一引数は数字変数です。"},
      {"mov10 ?0[0],1,2,3,4,5,6,7,8,9,10", "構文エラー: mov10の第一引数は数字変数です。"},
      // The last of the N variables must exist too.
      {"mov3 %4094,1,2,3", "エラー: 変数番号が範囲外をさしています。"},
      {"mov10 %4087,1,2,3,4,5,6,7,8,9,10", "エラー: 変数番号が範囲外をさしています。"},
      {"mov3 %-1,1,2,3", "エラー: 変数番号が範囲外をさしています。"},
      {"add 5,1", "構文エラー: addの第一引数は数字／文字変数です。"},
      {"add ?0[0],1", "構文エラー: addの第一引数は数字／文字変数です。"},
      {"sub $0,1", "構文エラー: subの第一引数は数字変数です。"},
      {"mul $0,1", "構文エラー: mulの第一引数は数字変数です。"},
      {"div $0,1", "構文エラー: divの第一引数は数字変数です。"},
      {"mod $0,1", "構文エラー: modの第一引数は数字変数です。"},
      {"inc $0", "構文エラー: incの引数は数字変数です。"},
      {"dec 0", "構文エラー: decの引数は数字変数です。"},
      {"movl %0,1", "エラー: movlの第一引数は?数字です。"},
      {"rnd $0,5", "構文エラー: rndの第一引数は数字変数です。"},
      {"rnd2 $0,1,2", "構文エラー: rnd2の第一引数は数字変数です。"},
      {"sin $0,1", "構文エラー: sinの第一引数は数字変数です。"},
      {"cos $0,1", "構文エラー: cosの第一引数は数字変数です。"},
      {"tan $0,1", "構文エラー: tanの第一引数は数字変数です。"},
      {"itoa %0,1", "構文エラー: itoaの第一引数は文字変数です。"},
      {"itoa2 %0,1", "構文エラー: itoaの第一引数は文字変数です。"},
      {"atoi $0,\"1\"", "構文エラー: atoiの第一引数は数字変数です。"},
      {"len $0,\"a\"", "構文エラー: lenの第一引数は数字変数です。"},
      {"mid %0,\"a\",0,1", "構文エラー: midの第一引数は文字変数です。"},
      {"cmp $0,\"a\",\"b\"", "構文エラー: cmpの第一引数は数字変数です。"},
      {"getversion $0", "構文エラー: getversionの第一引数は数字変数です。"},
      {"getwindowsize $0,%1", "構文エラー: getwindowsizeの引数は数字変数です。"},
      {"getwindowsize %0,$1", "構文エラー: getwindowsizeの引数は数字変数です。"},
      {"isfull $0", "構文エラー: isfullの引数は数字変数です。"},
      {"ispage $0", "構文エラー: ispageの引数は数字変数です。"},
      {"checkpage $0,1", "構文エラー: checkpageの第一引数は数字変数です。"},
      {"inc %4096", "エラー: 変数番号が範囲外をさしています。"},
      {"add %-1,1", "エラー: 変数番号が範囲外をさしています。"},
      {"itoa $4096,1", "エラー: 文字列変数番号が範囲外です。"},
      {"add $-1,\"a\"", "エラー: 文字列変数番号が範囲外です。"},
      {"getversion %4095+1", "エラー: 変数番号が範囲外をさしています。"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.lines).error, c.error) << c.lines;
  EXPECT_EQ(RunLines("", "chkdbg $0").error, "構文エラー: chkdbgの第一引数は数字変数です。");
}

// With %0 limited to 100 ... 200, a clamped command's store is pulled into the range at once;
// the unclamped ones leave their value as stored.
TEST(ValueCommands, IntLimitsAfterClampedCommandsOnly) {
  // The expected number tells which bound was hit: sub gives 0 - 5 = -5, which becomes 100, while
  // sin, cos and tan give results that end at the upper bound, 200. In mov3 the limit touches %0
  // alone; 6 and 7 land in %1 and %2, which have none.
  const DumpCase clamped[] = {
      {"mov %0,5", "%0=100\n"},
      {"mov3 %0,5,6,7", "%0=100\n%1=6\n%2=7\n"},
      {"add %0,5", "%0=100\n"},
      {"sub %0,5", "%0=100\n"},
      {"mul %0,5", "%0=100\n"},
      {"div %0,5", "%0=100\n"},
      {"mod %0,5", "%0=100\n"},
      {"inc %0", "%0=100\n"},
      {"dec %0", "%0=100\n"},
      {"rnd %0,50", "%0=100\n"},
      {"rnd2 %0,1,2", "%0=100\n"},
      {"sin %0,30", "%0=200\n"},
      {"cos %0,0", "%0=200\n"},
      {"tan %0,45", "%0=200\n"},
      {"getversion %0", "%0=200\n"},
      {"getwindowsize %0,%1", "%0=200\n%1=480\n"},
      {"isfull %0", "%0=100\n"},
      {"ispage %0", "%0=100\n"},
  };
  ExpectDumps(std::begin(clamped), std::end(clamped), "intlimit 0,100,200\n");
  const DumpCase unclamped[] = {
      {"atoi %0,\"5\"", "%0=5\n"},
      {"len %0,\"abc\"", "%0=3\n"},
      {"cmp %0,\"b\",\"a\"", "%0=1\n"},
      {"split \"7\",\",\",%0", "%0=7\n"},
      {"checkpage %0,0", "%0=1\n"},
  };
  ExpectDumps(std::begin(unclamped), std::end(unclamped), "intlimit 0,100,200\n");
}

// dim ?0[2][2] gives indexes 0 to 2 in both dimensions, so ?0[1] is a row of three. %0 and %4 are
// read from the rows before and after it; they stay 0 and so are absent from the dump. %2 is 6 by
// then, which makes the values for ?1 come out as 1, 4, 6.
TEST(MovlCommand, FillsOneRowOfTheLastDimension) {
  GameRun run = RunLines(
      "movl ?0[1],5,6,7\n"
      "mov %0,?0[0][2]:mov %1,?0[1][0]:mov %2,?0[1][1]:mov %3,?0[1][2]:mov %4,?0[2][0]\n"
      "movl ?1, 1, 2*2, %2",
      "dim ?0[2][2]\ndim ?1[2]\n");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%1=5\n%2=6\n%3=7\n");
  const ArrayRecord& one = run.state->vars.arrays[1];
  EXPECT_EQ((std::vector<int32_t>{one.storage[0], one.storage[1], one.storage[2]}), (std::vector<int32_t>{1, 4, 6}));
}

// movl takes one index fewer than the array has dimensions, so for ?0[2][2] both no index and two
// indexes are refused. An index of 3 gets the message that names the maximum 2, while -1 gets the
// general one.
TEST(MovlCommand, Errors) {
  const std::string define = "dim ?0[2][2]\n";
  struct Case {
    const char* lines;
    const char* error;
  } cases[] = {
      {"movl ?0[1],5,6", "構文エラー: コンマが必要なところにコンマが有りません。"},  // the row has three elements
      {"movl ?0,1,2,3", "エラー: 配列の添字指定が間違っています。"},
      {"movl ?0[0][0],1", "エラー: 配列の添字指定が間違っています。"},
      {"movl ?7[0],1,2,3", "エラー: 配列の添字指定が間違っています。"},  // not declared
      {"movl ?0[3],1,2,3", "エラー: 配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値3）"},
      {"movl ?0[-1],1,2,3", "エラー: 配列の添字指定が間違っています。"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.lines, define).error, c.error) << c.lines;
}

}  // namespace
