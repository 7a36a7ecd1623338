/*
 * Checks variable definitions and assignments through complete small games, first the values they
 * give and then the errors of bad definitions.
 */
#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

TEST(VariableCommands, VariablesAliasesArraysAndLimits) {
  // A bare alias is its number, so hero*2 is 5 * 2 = 10, stored in %5. intlimit cuts 150 to 100,
  // and mov3 fills three variables from %20 on.
  GameRun run = RunGame({{"0.txt", GameScript("numalias hero,5\nstralias name,\"Ann\"\ndim ?1[2][3]\nintlimit 10,0,100\n",
                                              "mov %hero,hero*2\nmov $1,name+\"!\"\nmov ?1[2][3],9\nmov %2,?1[2][3]\n"
                                              "mov %10,150\nmov3 %20,1,2,3\nend\n")}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%2=9\n%5=10\n%10=100\n%20=1\n%21=2\n%22=3\n$1=Ann!\n");
}

TEST(VariableCommands, DefinitionErrors) {
  struct Case {
    const char* define;
    const char* error;
  } cases[] = {
      {"dim %1[2]\n", "エラー: Dim文の第一引数は~数字です。"},
      {"dim ?1[2]\ndim ?1[3]\n", "エラー: 配列変数の二重宣言です。"},
      {"numalias a,1\nnumalias A,2\n", "エラー: 数字エイリアスaが二重定義されています。"},
      {"stralias a,\"x\"\nstralias a,\"y\"\n", "エラー: 文字列エイリアスaが二重定義されています。"},
      {"intlimit 4096,0,1\n", "エラー: 変数番号が範囲外をさしています。"},
  };
  // Alias names ignore case: A collides with a.
  for (const auto& c : cases) EXPECT_EQ(RunGame({{"0.txt", GameScript(c.define, "end\n")}}).error, c.error) << c.define;
}

}  // namespace
