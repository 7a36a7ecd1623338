/*
 * Runs small games through RunGame and compares their exit code and error text with expected ones.
 * A table covers which words are accepted before and after game, the leading underscore, letter
 * case and the voice shortcuts, and a separate game has no end statement.
 */
#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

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
      {GameScript("", "vhero01\n"), 1, "ロードエラー: ファイルvoice\\hero01.wavを開けません。"},
      {GameScript("", "_DVhero\n"), 1, "ロードエラー: ファイルvoice\\hero.wavを開けません。"},
      {GameScript("", "mva\n"), 1, "ロードエラー: ファイルvoice\\a.mp3を開けません。"},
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
  // With no end after the mov, execution runs into the end of the text. The dump still holds %0=1,
  // so the error does not undo what ran before it.
  EXPECT_EQ(run.dump, "%0=1\n");
}

}  // namespace
