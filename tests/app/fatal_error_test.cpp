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

}  // namespace
