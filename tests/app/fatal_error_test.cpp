#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

TEST(FatalError, FirstLineOfTheScript) {
  GameRun run = RunGame({{"0.txt", "bogus\n"}});
  // The define block is missing: the jump fails with the cursor at offset 0.
  EXPECT_EQ(run.error_text, "ラベル*defineは存在しません\n\n0.txt line:1\n");
}

TEST(FatalError, ExcerptShowsTwoLinesBeforeAndTheFaultyLine) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nmov %0,1\nmov %1,2\nmov %2,\n"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error_text,
            "数字がくるべきところに数字がありません。\n\n0.txt line:6\n"
            "\n|mov %0,1\n|mov %1,2\n>mov %2,");
}

TEST(FatalError, ErrorOnLineTwoStartsAtOffsetZero) {
  GameRun run = RunGame({{"0.txt", "*define\nbogus_command\n"}});
  EXPECT_EQ(run.error_text, "不正な命令\"bogus_command\"です。\n\n0.txt line:2\n*define\n>bogus_command");
}

TEST(FatalError, FileNumberAndZeroPaddedNameInTheThirdFile) {
  GameRun run = RunGame({{"00.txt", "*define\ngame\n"}, {"01.txt", "*start\ngoto *two\n"}, {"02.txt", "*two\nmov %0,1\nmov %0,\n"}});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error_text.substr(run.error_text.find("02.txt")), "02.txt line:3\n\n|*two\n|mov %0,1\n>mov %0,");
}

TEST(FatalError, ScrambledScriptsReportFile99) {
  TempFolder folder;
  // Longer than 99 bytes, so that the error lies past offset 99.
  std::string text = "*define\ngame\n*start\n;" + std::string(120, 'x') + "\nbogus\n";
  for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0x84);
  folder.Write("morvtxt.dat", text);
  GameRun run = RunGameFolder(folder.path);
  // Entry 99 of the file table is past any script, so every position counts from file 99.
  // The line is counted from offset 99, inside the comment line: one newline later is line 2.
  EXPECT_NE(run.error_text.find("099.txt line:2\n"), std::string::npos) << run.error_text;
}

TEST(Dispatcher, PhaseRulesPrefixesAndUnknownWords) {
  struct Case {
    std::string script;
    int exit_code;
    const char* error;
  } cases[] = {
      {GameScript("", "numalias x,1\nend\n"), 1, "構文エラー: 不正な命令\"numalias\"です。"},
      {GameScript("", "mov %0,1:mov %1,2\n:\n~\nend\n"), 0, ""},
      {GameScript("", "frobnicate\n"), 1, "構文エラー: 不正な命令\"frobnicate\"です。"},
      // Words that name no command but start with v, dv or mv are voice shortcuts, also a
      // define-block name used after game.
      {GameScript("", "vhero01\n"), 1, "命令エラー: 音声の再生命令\"vhero01\"はこの版ではまだ使えません。"},
      {GameScript("", "_DVhero\n"), 1, "命令エラー: 音声の再生命令\"dvhero\"はこの版ではまだ使えません。"},
      {GameScript("", "mva\n"), 1, "命令エラー: 音声の再生命令\"mva\"はこの版ではまだ使えません。"},
      {GameScript("", "dxhero\n"), 1, "構文エラー: 不正な命令\"dxhero\"です。"},
      {GameScript("", "_mov %0,1\nend\n"), 0, ""},
      {GameScript("", "MOV %0,1\nEnd\n"), 0, ""},
      {"*define\nこんにちは\n", 1, "定義ブロックエラー: *defineブロックには、表示文はおけません。"},
      {"*define\n;comment\n*label\ngame\n*start\nend\n", 0, ""},
      {GameScript("", "avi \"a.avi\",1\n"), 1, "命令エラー: 命令\"avi\"はこの版ではまだ使えません。"},
  };
  for (const auto& c : cases) {
    GameRun run = RunGame({{"0.txt", c.script}});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script;
    EXPECT_EQ(run.error, c.error) << c.script;
  }
}

TEST(Dispatcher, ReachingTheEndOfTheScriptIsAnError) {
  GameRun run = RunGame({{"0.txt", GameScript("", "mov %0,1\n")}});
  EXPECT_EQ(run.error, "スクリプトエラー: ファイルの終端に達しました。");
  EXPECT_EQ(run.dump, "%0=1\n");
}

TEST(RunLoop, VariablesAliasesArraysAndLimits) {
  GameRun run = RunGame({{"0.txt", GameScript("numalias hero,5\nstralias name,\"Ann\"\ndim ?1[2][3]\nintlimit 10,0,100\n",
                                              "mov %hero,hero*2\nmov $1,name+\"!\"\nmov ?1[2][3],9\nmov %2,?1[2][3]\n"
                                              "mov %10,150\nmov3 %20,1,2,3\nend\n")}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%2=9\n%5=10\n%10=100\n%20=1\n%21=2\n%22=3\n$1=Ann!\n");
}

TEST(RunLoop, DefinitionErrors) {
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
  for (const auto& c : cases) EXPECT_EQ(RunGame({{"0.txt", GameScript(c.define, "end\n")}}).error, c.error) << c.define;
}

TEST(RunLoop, HeadlessLimits) {
  // An endless loop ends with the limit's status, not as an error, and the dump is still written.
  EngineOptions by_statements;
  by_statements.max_statements = 1000;
  GameRun run = RunGame({{"0.txt", GameScript("", "mov %0,7\n*loop\ngoto *loop\n")}}, by_statements);
  EXPECT_EQ(run.exit_code, kExitTimeLimit) << run.error;
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.dump, "%0=7\n");
  EXPECT_EQ(run.state->run.statements_run, 1001);

  // The window is shown 500 virtual milliseconds before the game starts.
  EngineOptions by_time;
  by_time.max_time_ms = 400;
  run = RunGame({{"0.txt", GameScript("", "mov %0,1\nend\n")}}, by_time);
  EXPECT_EQ(run.exit_code, kExitTimeLimit) << run.error;
  EXPECT_EQ(run.dump, "");
  by_time.max_time_ms = 600;
  EXPECT_EQ(RunGame({{"0.txt", GameScript("", "mov %0,1\nend\n")}}, by_time).exit_code, kExitNormal);
}

}  // namespace
