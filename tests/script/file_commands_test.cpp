#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/engine_harness.h"

namespace {

GameRun RunIn(const TempFolder& folder, const std::string& lines) { return RunLinesIn(folder, lines); }

TEST(FileCommands, ReadFileKeepsLineEndsAndStopsAtAZeroByte) {
  TempFolder folder;
  folder.Write("Text.DAT", std::string("one\r\ntwo\nthree\0hidden", 21));
  folder.Write("sjis.dat", SjisOf("改行\r\n"));
  folder.Write("max.dat", std::string(8191, 'm'));
  GameRun run = RunIn(folder,
                      "readfile $1, \"text.dat\"\n"
                      "readfile $2, \"sjis.dat\"\n"
                      "mov $3, \"kept\"\n"
                      "readfile $3, \"missing.dat\"\n"
                      "readfile $4, \"max.dat\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const EngineState& s = *run.state;
  EXPECT_EQ(s.vars.str[1], "one\r\ntwo\nthree");
  EXPECT_EQ(s.vars.str[2], SjisOf("改行\r\n"));
  EXPECT_EQ(s.vars.str[3], "kept");
  EXPECT_EQ(s.vars.str[4], std::string(8191, 'm'));
}

TEST(FileCommands, ReadFileErrors) {
  TempFolder folder;
  folder.Write("big.dat", std::string(8192, 'b'));
  EXPECT_EQ(RunIn(folder, "readfile $1, \"big.dat\"\n").error, "エラー: 読み込もうとしているファイルが大きすぎます。");
  EXPECT_EQ(RunIn(folder, "readfile %1, \"big.dat\"\n").error, "構文エラー: readfileの第一引数は文字変数です。");
  EXPECT_EQ(RunIn(folder, "readfile $4096, \"big.dat\"\n").error, "エラー: 文字列変数番号が範囲外です。");
}

TEST(FileCommands, FileExistOnLooseFiles) {
  TempFolder folder;
  folder.Write("data/Save.TXT", "x");
  GameRun run = RunIn(folder,
                      "mov %2, 7\n"
                      "fileexist %1, \"data\\save.txt\"\n"
                      "fileexist %2, \"data\\none.txt\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%1=1\n");
  EXPECT_EQ(RunIn(folder, "fileexist $1, \"x\"\n").error, "エラー: fileexistの第一引数は数字変数です。");
}

TEST(FileCommands, CreateEmptiesAndRemoveDeletes) {
  TempFolder folder;
  folder.Write("full.dat", "contents");
  folder.Write("gone.dat", "contents");
  std::filesystem::create_directory(folder.path + "/folder.dat");
  GameRun run = RunIn(folder,
                      "filecreate \"FULL.DAT\"\n"
                      "filecreate \"new.dat\"\n"
                      "fileexist %1, \"new.dat\"\n"
                      "fileremove \"gone.dat\"\n"
                      "fileexist %2, \"gone.dat\"\n"
                      "fileremove \"never.dat\"\n"
                      "fileremove \"folder.dat\"\n"
                      "filecreate \"no\\such\\folder.dat\"\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "%1=1\n");
  EXPECT_EQ(HostFileContents(folder.path + "/full.dat"), "");
  EXPECT_EQ(HostFileContents(folder.path + "/new.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/gone.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path + "/folder.dat"));  // only files are removed
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/FULL.DAT"));       // the existing file was matched
}

}  // namespace
