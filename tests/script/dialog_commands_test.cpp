/*
 * Feeds scripted answers to the message box commands and checks what lands in their variables. The
 * answers travel in EngineOptions, each box uses up one in script order, and the result is read
 * from the dump of the finished run.
 */
#include <gtest/gtest.h>

#include "support/engine_harness.h"

namespace {

GameRun RunWithAnswers(const std::string& lines, std::vector<int32_t> answers) {
  EngineOptions options;
  options.answers = std::move(answers);
  return RunGame({{"0.txt", GameScript("", lines + "end\n")}}, options);
}

TEST(DialogCommands, BoxesTakeTheScriptedAnswersInOrder) {
  const std::string boxes =
      "mesbox \"本文\", \"題\"\n"
      "yesnobox %1, \"続けますか\", \"確認\"\n"
      "okcancelbox %2, \"text\", \"caption\"\n"
      "yesnobox %3, \"text\", \"caption\"\n"
      "okcancelbox %4, \"text\", \"caption\"\n";
  // The mesbox takes the first answer; the list then runs out and the cautious answers follow.
  GameRun run = RunWithAnswers(boxes, {kIdOk, kIdYes, kIdOk});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%1=1\n%2=1\n");
  // The mesbox uses up the first answer, so No and Cancel reach %1 and %2 as 0, which the dump
  // omits, while Yes and OK store 1 in %3 and %4.
  run = RunWithAnswers(boxes, {kIdOk, kIdNo, kIdCancel, kIdYes, kIdOk});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%3=1\n%4=1\n");
  // No must write 0 over the earlier 5; an untouched variable would show up as %1=5.
  run = RunWithAnswers("mov %1, 5\nyesnobox %1, \"a\", \"b\"\n", {kIdNo});
  EXPECT_EQ(run.dump, "");
}

TEST(DialogCommands, AnswerTargetMustBeANumericVariable) {
  EXPECT_EQ(RunWithAnswers("yesnobox $1, \"a\", \"b\"\n", {}).error, "構文エラー: yesnoboxの引数は数字変数です。");
  EXPECT_EQ(RunWithAnswers("okcancelbox 1, \"a\", \"b\"\n", {}).error, "構文エラー: okcancelboxの引数は数字変数です。");
  EXPECT_EQ(RunWithAnswers("yesnobox %4096, \"a\", \"b\"\n", {}).error, "エラー: 変数番号が範囲外をさしています。");
}

}  // namespace
