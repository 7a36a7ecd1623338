/*
 * Checks the commands that convert, measure, cut, compare and split strings against results worked
 * out by hand. The mid and cmp rows put only the arguments in a ScriptHarness and name the command
 * to RunCommand; the other tests run whole lines as a game and look at its variables, dump or
 * error. Strings are Shift_JIS inside the engine, so lengths and positions are in bytes.
 */
#include <gtest/gtest.h>

#include "script/command_runner.h"

namespace {

TEST(StringCommands, NumbersToTextAndBack) {
  // atoi skips leading blanks and stops at the first character that is not a digit, so "  -12ab"
  // gives -12; with no digits at all, as in "abc", it gives 0.
  GameRun run = RunLines(
      "itoa $0,-120:itoa2 $1,-120:itoa2 $2,9876543:itoa $3,-2147483648\n"
      "atoi %0,\"  -12ab\":atoi %1,\"+7\":atoi %2,\"abc\":atoi %3,$0\n"
      "len %4,$1:len %5,\"日本a\":len %6,\"\"");
  ASSERT_EQ(run.error, "");
  const Variables& v = run.state->vars;
  EXPECT_EQ(v.str[0], "-120");
  // Full-width minus, one, two, zero: four two-byte Shift_JIS characters.
  EXPECT_EQ(v.str[1], "\x81\x7c\x82\x50\x82\x51\x82\x4f");
  EXPECT_EQ(v.str[2], SjisOf("９８７６５４３"));
  EXPECT_EQ(v.str[3], "-2147483648");
  EXPECT_EQ(v.num[0], -12);
  EXPECT_EQ(v.num[1], 7);
  EXPECT_EQ(v.num[2], 0);
  EXPECT_EQ(v.num[3], -120);
  // len counts bytes, not characters: "日本a" is 2 + 2 + 1 = 5.
  EXPECT_EQ(v.num[4], 8);
  EXPECT_EQ(v.num[5], 5);
  EXPECT_EQ(v.num[6], 0);
}

// The range runs from start to start + count and is then clipped to the string: -1,3 covers bytes
// -1 to 1, which leaves "ab". For 3,2147483647 the sum does not fit in 32 bits, yet the tail "def"
// is expected.
TEST(StringCommands, MidCountsBytes) {
  struct Case {
    const char* args;
    std::string expected;
  } cases[] = {
      {"\"abcdef\",2,3", "cde"},
      {"\"abcdef\",4,10", "ef"},
      {"\"abcdef\",0,6", "abcdef"},
      {"\"abcdef\",6,1", ""},
      {"\"abcdef\",9,1", ""},
      {"\"abcdef\",1,0", ""},
      {"\"abcdef\",1,-5", ""},
      {"\"abcdef\",-1,3", "ab"},  // the bytes before the string count against the count
      {"\"abcdef\",-10,3", ""},
      {"\"abcdef\",-2147483648,2147483647", ""},
      {"\"abcdef\",3,2147483647", "def"},
      {"\"日本\",1,2", "\xfa\x96"},  // the second byte of 日 (0x93 0xFA) and the first of 本 (0x96 0x7B)
      {"\"日本\",2,2", SjisOf("本")},
  };
  for (const auto& c : cases) {
    ScriptHarness h(std::string("$0,") + c.args);
    // Several rows expect an empty result; the old value shows whether the command really stored
    // it.
    h.s.vars.str[0] = "old";
    EXPECT_EQ(RunCommand(h, "mid"), "") << c.args;
    EXPECT_EQ(h.s.vars.str[0], c.expected) << c.args;
  }
}

// As a signed char 0x81 would be negative and sort below "z"; the expected 1 needs unsigned bytes.
TEST(StringCommands, CmpIsUnsignedBytewise) {
  struct Case {
    const char* args;
    int32_t expected;
  } cases[] = {
      {"\"abc\",\"abd\"", -1}, {"\"abc\",\"ab\"", 1}, {"\"ab\",\"abc\"", -1}, {"\"\",\"\"", 0},
      {"\"abc\",\"abc\"", 0},  {"\"、\",\"z\"", 1},    // 、 starts with the byte 0x81
      {"\"あい\",\"あう\"", -1},
  };
  for (const auto& c : cases) {
    ScriptHarness h(std::string("%0,") + c.args);
    // 99 is not a possible result, so an untouched target cannot pass for the 0 of equal strings.
    h.s.vars.num[0] = 99;
    EXPECT_EQ(RunCommand(h, "cmp"), "") << c.args;
    EXPECT_EQ(h.s.vars.num[0], c.expected) << c.args;
  }
}

// Zero and empty variables are absent from the dump, so the empty third piece read into %2 leaves
// no line. Targets beyond the last piece are cleared: $4 and %5 start as "x" and 3 and are gone
// afterwards.
TEST(StringCommands, SplitPiecesIntoTargets) {
  struct Case {
    const char* lines;
    const char* dump;
  } cases[] = {
      {"split \"a,b,,c\",\",\",$0,$1,%2,$3", "$0=a\n$1=b\n$3=c\n"},
      {"split \"a,b,,c\",\",\",$0,$1", "$0=a\n$1=b\n"},
      {"mov $4,\"x\":mov %5,3:split \"a,b,,c\",\",\",$0,$1,%2,$3,$4,%5", "$0=a\n$1=b\n$3=c\n"},
      {"split \"1 2\",\" \", %0 , %1", "%0=1\n%1=2\n"},
      {"split \" 12x;-3\",\";\",%0,%1", "%0=12\n%1=-3\n"},
      {"mov %0,4:split \"p|q\",\"|\",$%0,$[%0+1]", "%0=4\n$4=p\n$5=q\n"},
      {"splitnum \"4|5\",\"|\",1+2,%0,%1", "%0=4\n%1=5\n"},
      // 表, ソ and 能 all have 0x5C as their second byte: none of them is cut.
      {"split \"表ソ\\能\\a\",\"\\\",$0,$1,$2", "$0=表ソ\n$1=能\n$2=a\n"},
      {"split \"日本、語\",\"A\",$0", "$0=日本、語\n"},  // 、 is 0x81 0x41, and 0x41 is A
  };
  for (const auto& c : cases) {
    GameRun run = RunLines(c.lines);
    EXPECT_EQ(run.error, "") << c.lines;
    EXPECT_EQ(run.dump, c.dump) << c.lines;
  }
}

// The separator must be one byte, which is why "、", one character of two bytes, is refused like
// ",," and the empty string.
TEST(StringCommands, SplitErrors) {
  struct Case {
    const char* lines;
    const char* error;
  } cases[] = {
      {"split \"a,b\",\",,\",$0", "エラー: splitの分割文字は一文字です"},
      {"split \"a,b\",\"\",$0", "エラー: splitの分割文字は一文字です"},
      {"splitnum \"a,b\",\"、\",0,$0", "エラー: splitの分割文字は一文字です"},
      {"split \"a,b\",\",\",$0,?0[0]", "エラー: splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）"},
      {"split \"a,b\",\",\",$4096", "エラー: 変数番号が範囲外をさしています。"},
      {"split \"a,b\",\",\",%-1", "エラー: 変数番号が範囲外をさしています。"},
      {"splitnum \"a,b\",\",\",$0", "構文エラー: 数字がくるべきところに数字がありません。"},  // the number is required
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.lines).error, c.error) << c.lines;
}

}  // namespace
