/*
 * Checks the for, next and break commands by the values that the counter and a few tally variables
 * hold at the end. Most cases are rows for RunCases, which expects exit code 0 or 1; the endless
 * loop calls RunGame itself because it must end with another code.
 */
#include <gtest/gtest.h>

#include "script/game_cases.h"
#include "support/engine_harness.h"

namespace {

TEST(Loops, CountBreakAndNest) {
  // A loop that runs out leaves the counter one step past its limit: 4 to 9 step 2 visits 4, 6 and
  // 8 and ends at 10, and 5 down to 1 ends at 0, which the dump omits. break leaves the counter as
  // it stands. The start value is stored before "to" is read, so a misspelt "to" still shows %0=1.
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

// With step 0 the counter stays at 1 and never passes 3, so only the statement limit can end the
// run, with exit code 3.
TEST(Loops, StatementLimitStopsAStepZeroLoop) {
  EngineOptions options;
  options.max_statements = 10000;
  GameRun run = RunGame({{"0.txt", GameScript("", "for %0=1 to 3 step 0\nnext\nend\n")}}, options);
  EXPECT_EQ(run.exit_code, 3);
}

}  // namespace
