/*
 * Tests the expression reader directly, without running a game. A ScriptHarness holds the text as
 * script bytes, the Read functions parse from script.cursor and move it forward, and Catch turns a
 * raised error into its message, or an empty string on success. Tests that need variables, aliases
 * or arrays fill the engine state by hand before the first read.
 */
#include <gtest/gtest.h>

#include "script/expression.h"
#include "script/scanner.h"
#include "support/engine_harness.h"

namespace {

struct ExprCase {
  const char* text;
  int32_t value;
  const char* rest;  // what the expression leaves unread
};

TEST(Expression, EvaluatesWithPrecedenceAndWrapAround) {
  // Because a leading minus is a subtraction from 0, "2*-3" is worked out as 2*0-3 and "-7 mod 2"
  // as 0-(7 mod 2), which is -1. The last case has 18 digits and keeps only its low 32 bits.
  const ExprCase cases[] = {
      {"1+2*3", 7, ""},
      {"(1+2)*3", 9, ""},
      {"7 mod 3", 1, ""},
      {"7 MOD 3", 1, ""},
      {"-7/2", -3, ""},
      {"-7 mod 2", -1, ""},
      {"2*-3", -3, ""},  // unary minus is 0 minus the operand, with binary-minus precedence
      {"10-2-3", 5, ""},
      {"100/10/5", 2, ""},
      {"2*3*4+1", 25, ""},
      {"1+2*3-4", 3, ""},
      {"5 6", 5, "6"},
      {"2147483647+1", INT32_MIN, ""},
      {"[1+2]*2", 6, ""},
      {"((4))", 4, ""},
      {"3 ,4", 3, ",4"},
      {"999999999999999999", static_cast<int32_t>(999999999999999999LL & 0xffffffff), ""},
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.text);
    int32_t v = 0;
    EXPECT_EQ(h.Catch([&](EngineState& s) { v = ReadExpression(s); }), "") << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    // Blanks after the expression are consumed too: "5 6" stops in front of the 6, not in front of
    // the space.
    EXPECT_EQ(std::string(h.s.script.bytes.data() + h.s.script.cursor), c.rest) << c.text;
  }
}

TEST(Expression, ReadsVariablesAliasesAndArrays) {
  // With %0=7, the term %%0 means %7, $%0 means $7 and %[%0+1] means %8. The terms are read in
  // order, each read starting where the previous one left the cursor.
  ScriptHarness h("%%0 $%0 %[%0+1] hero ?1[2][3] ?1[3][0]");
  EngineState& s = h.s;
  s.vars.num[0] = 7;
  s.vars.num[7] = 70;
  s.vars.num[8] = 80;
  s.vars.str[7] = "seven";
  s.vars.num_aliases.push_back({"hero", 42});
  // The map holds a position in num_aliases, not the alias value 42; array_by_number likewise
  // holds a position in arrays.
  s.vars.num_alias_by_name["hero"] = 0;
  ArrayRecord a;
  a.number = 1;
  a.dimension_count = 2;
  // The largest index is inclusive, so 2 and 3 declare 3 x 4 = 12 elements. The last index varies
  // fastest, which puts ?1[2][3] at 2*4+3 = 11.
  a.max_index[0] = 2;
  a.max_index[1] = 3;
  a.element_count = 12;
  a.storage = std::make_unique<int32_t[]>(12);
  a.storage[11] = 99;
  s.vars.arrays.push_back(std::move(a));
  s.vars.array_by_number[1] = 0;

  EXPECT_EQ(ReadNumberTerm(s), 70);
  std::string str;
  ReadStringTerm(s, str);
  EXPECT_EQ(str, "seven");
  EXPECT_EQ(ReadNumberTerm(s), 80);
  EXPECT_EQ(ReadNumberTerm(s), 42);
  EXPECT_EQ(ReadNumberTerm(s), 99);  // the last element of a 3 x 4 array
  EXPECT_EQ(h.Catch([](EngineState& st) { ReadNumberTerm(st); }),
            "エラー: 配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値3）");
}

struct ErrorCase {
  const char* text;
  const char* error;
};

TEST(Expression, ReportsMalformedNumbers) {
  // The overlong number has 19 digits, one more than the 18-digit number that is accepted and
  // wrapped in the precedence test.
  const ErrorCase cases[] = {
      {"5+\n", "構文エラー: 数字がくるべきところに数字がありません。"},
      {"5+", "エラー: 式が間違っています"},  // at the end of the script the operand is simply missing
      {"-2147483648/-1", "０除算エラー: ０で除算しました。"},  // unary minus: 0-2147483648/0-1
      {"*3", "エラー: 式が間違っています"},
      {"(1+2", "エラー: 式のカッコの対応が間違っています"},
      {"1+2)", "エラー: 式のカッコの対応が間違っています"},
      {")1(", "エラー: 式が間違っています"},
      {"[1+2", "エラー: 数値の記述に間違いがあります"},
      {"%4096", "エラー: 変数番号が範囲外をさしています。"},
      {"%-1", "エラー: 変数番号が範囲外をさしています。"},
      {"1234567890123456789", "構文エラー: 数字が長すぎます。:1234567890123456789"},
      {"nosuchalias", "構文エラー: 数字がくるべきところに数字がありません。"},
      {"5/0", "０除算エラー: ０で除算しました。"},
      {"5 mod 0", "０除算エラー: ０で剰余演算しました。"},
      {"?3[0]", "エラー: 配列の添字指定が間違っています。"},  // an undeclared array
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.text);
    EXPECT_EQ(h.Catch([](EngineState& s) { ReadExpression(s); }), c.error) << c.text;
  }
}

std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Expressions have no length limit; parentheses may nest as deep as the text goes, while terms
// inside terms keep their nesting bound (below).
TEST(Expression, LongExpressionsHaveNoTokenLimit) {
  // In the bracket case the first 2 loses 999 further twos, giving -1996, and the factor 3 makes
  // it -5988. In the last case each level turns x into (1+x)*2, so n levels give 3*2^n-2; at 300
  // levels the power vanishes modulo 2^32 and -2 remains.
  struct Case {
    std::string text;
    int32_t value;
  } cases[] = {
      {"1" + Repeated("+1", 4999), 5000},
      {"[" + Repeated("2-", 1000) + "0]*3", (2 - 2 * 999) * 3},
      {Repeated("2*(", 20) + "1" + Repeated(")", 20), 1 << 20},
      {Repeated("(", 100000) + "7" + Repeated(")", 100000) + "-1", 6},
      {Repeated("(1+", 300) + "1" + Repeated(")*2", 300), -2},  // wraps around
  };
  for (const Case& c : cases) {
    ScriptHarness h(c.text);
    int32_t v = 0;
    EXPECT_EQ(h.Catch([&](EngineState& s) { v = ReadExpression(s); }), "") << c.text.substr(0, 16);
    EXPECT_EQ(v, c.value) << c.text.substr(0, 16);
    // The cursor must stand at the end of the text, which shows that the value did not come from a
    // shorter prefix.
    EXPECT_EQ(h.s.script.cursor, static_cast<int32_t>(c.text.size())) << c.text.substr(0, 16);
  }
}

TEST(Expression, DeepNestingEndsInAnErrorNotACrash) {
  // Square brackets count as terms inside terms: 250 levels still fit the bound, while the 3000
  // below exceed it. Round parentheses are not held to it, as the 100000 levels in the previous
  // test show.
  ScriptHarness nested_ok(std::string(250, '[') + "7" + std::string(250, ']'));
  int32_t v = 0;
  EXPECT_EQ(nested_ok.Catch([&](EngineState& s) { v = ReadExpression(s); }), "");
  EXPECT_EQ(v, 7);

  struct Case {
    std::string text;
    bool string_term;
    const char* error;
  } cases[] = {
      {std::string(3000, '[') + "1" + std::string(3000, ']'), false, "エラー: 式が間違っています"},
      {std::string(100000, '%') + "0", false, "エラー: 式が間違っています"},
      {std::string(100000, '(') + "\"a\"", true, "構文エラー: 文字列が来るべきところに文字列がありません。"},
  };
  for (const auto& c : cases) {
    ScriptHarness h(c.text);
    std::string out;
    EXPECT_EQ(h.Catch([&](EngineState& s) {
      if (c.string_term) ReadStringExpression(s, out);
      else ReadExpression(s);
    }),
              c.error)
        << c.text.substr(0, 8);
    EXPECT_EQ(h.s.script.term_nesting, 0);  // the count unwinds with the error
  }
}

TEST(Expression, ArrayIndexChecks) {
  ScriptHarness h("?1[0][0] ?1[-1] ?1[-2] ?1[5]");
  EngineState& s = h.s;
  ArrayRecord a;
  a.number = 1;
  a.dimension_count = 1;
  a.max_index[0] = 4;
  a.element_count = 5;
  a.storage = std::make_unique<int32_t[]>(5);
  s.vars.arrays.push_back(std::move(a));
  s.vars.array_by_number[1] = 0;
  // Index -1 gets the same message as a wrong number of indices, whereas -2 and 5 get the range
  // message that names the limit and the given index.
  const char* expected[] = {
      "エラー: 配列の添字指定が間違っています。",  // two indices on a one-dimensional array
      "エラー: 配列の添字指定が間違っています。",  // index -1
      "エラー: 配列の添字が宣言された範囲を超えています（第1次元 最大値4 指定値-2）",
      "エラー: 配列の添字が宣言された範囲を超えています（第1次元 最大値4 指定値5）",
  };
  // These are the byte offsets of the four terms in the text. Setting the cursor for each case
  // keeps it independent of where the failed read before it stopped.
  const int32_t starts[] = {0, 9, 16, 23};
  for (int i = 0; i < 4; ++i) {
    s.script.cursor = starts[i];
    EXPECT_EQ(h.Catch([](EngineState& st) { ReadNumberTerm(st); }), expected[i]) << i;
  }
}

// INT32_MIN divided by -1 does not fit in int32_t and is undefined in C++, so the reader has to
// handle it apart: the quotient wraps to INT32_MIN and the remainder is 0. The operands come from
// variables because a written -1 would be read as 0 minus 1.
TEST(Expression, MostNegativeDividedByMinusOneWraps) {
  ScriptHarness h("%0/%1 %0 mod %1");
  h.s.vars.num[0] = INT32_MIN;
  h.s.vars.num[1] = -1;
  EXPECT_EQ(ReadExpression(h.s), INT32_MIN);
  EXPECT_EQ(ReadExpression(h.s), 0);
}

TEST(Expression, IntLimitsClampInOrder) {
  ScriptHarness h("");
  EngineState& s = h.s;
  s.vars.limit_lower[10] = 0;
  s.vars.limit_upper[10] = 100;
  // Only variables listed in limited are given to ApplyIntLimits here, and it clamps them in
  // place: 150 comes down to 100 and -5 goes up to 0.
  s.vars.limited = {10};
  s.vars.num[10] = 150;
  ApplyIntLimits(s);
  EXPECT_EQ(s.vars.num[10], 100);
  s.vars.num[10] = -5;
  ApplyIntLimits(s);
  EXPECT_EQ(s.vars.num[10], 0);
}

}  // namespace
