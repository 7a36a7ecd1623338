#include <gtest/gtest.h>

#include "script/game_cases.h"
#include "support/engine_harness.h"

namespace {

TEST(Restart, ResetKeepsGlobalsAndStartsAgain) {
  RunCases({
      {"reset", "if %200==1 goto *second\nmov %200,1\nmov %0,5\ngosub *sub\n*second\nmov %1,%0+1\nend\n*sub\nreset\n",
       "%1=1\n%200=1\n", ""},
  });
}

// definereset reloads the script and runs the define block again: the define block sets a
// global that the first game cycle clears, and the second cycle finds it set again.
TEST(Restart, DefineResetRunsTheDefineBlockAgain) {
  GameRun run = RunGame({{"0.txt", GameScript("mov %250,7\n",
                                              "if lchk *again goto *check\nmov %250,0\n*again\ndefinereset\n"
                                              "*check\nmov %251,%250\nend\n")}});
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%250=7\n%251=7\n");
  EXPECT_TRUE(NameLogged(run.state->logs.label_log, "again"));
}

}  // namespace
