/*
 * Runs scripts in temporary game folders and checks how the file commands read, test, create and
 * remove files, both loose and inside an archive. Results are taken from the variables of the
 * finished run and, for commands that change the disk, from the host files themselves. The last
 * test plays the same script confined to its game folder and then with outside files allowed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_builders.h"
#include "platform/files.h"
#include "support/engine_harness.h"

namespace {

GameRun RunIn(const TempFolder& folder, const std::string& lines) { return RunLinesIn(folder, lines); }

TEST(FileCommands, ReadFileKeepsLineEndsAndStopsAtAZeroByte) {
  TempFolder folder;
  // The length 21 is given because the string holds a zero byte; without it the constructor would
  // stop there and "hidden" would never reach the file.
  folder.Write("Text.DAT", std::string("one\r\ntwo\nthree\0hidden", 21));
  folder.Write("sjis.dat", SjisOf("改行\r\n"));
  // 8191 bytes is the largest file readfile accepts; the error test below fails with 8192.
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
  // A missing file is no error and leaves the variable as it was.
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

// Archived entries obey the same size limit as loose files: 8191 bytes are read in full and 8192
// end the run with the same message.
TEST(FileCommands, ReadFileOfArchivedEntries) {
  TempFolder folder;
  folder.Write("arc.mva", MvaOf({{"small.txt", "from the archive"}, {"max.txt", std::string(8191, 'm')},
                                 {"big.txt", std::string(8192, 'b')}}));
  GameRun run = RunLinesIn(folder, "readfile $1, \"small.txt\"\nreadfile $2, \"max.txt\"\n", "mva\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.str[1], "from the archive");
  EXPECT_EQ(run.state->vars.str[2].size(), 8191u);
  EXPECT_EQ(RunLinesIn(folder, "readfile $1, \"big.txt\"\n", "mva\n").error,
            "エラー: 読み込もうとしているファイルが大きすぎます。");
}

TEST(FileCommands, FileExistOnLooseFiles) {
  TempFolder folder;
  folder.Write("data/Save.TXT", "x");
  // The path differs from the file on disk in case and separator and must still match. %2 starts
  // at 7 so that its absence from the dump proves fileexist stored 0.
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
  // Removing a file that does not exist, removing a folder and creating a file in a folder that
  // does not exist all pass silently, so the script still ends with exit code 0.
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
  // HostFileContents gives "<missing>" for an absent file, so an empty string shows that the file
  // exists and is empty.
  EXPECT_EQ(HostFileContents(folder.path + "/full.dat"), "");
  EXPECT_EQ(HostFileContents(folder.path + "/new.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/gone.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path + "/folder.dat"));  // only files are removed
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/FULL.DAT"));       // the existing file was matched
}

// A game folder inside a folder of the player's: names that leave the game folder count as
// missing files unless --allow-outside-files is given.
TEST(FileCommands, FilesOutsideTheGameFolderAreOnlyReachedWhenAllowed) {
  TempFolder player;
  player.Write("outside.txt", "secret");
  player.Write("victim.dat", "precious");
  player.Write("conf.ini", "[s]\nk=value\n");
  player.Write("data.csv", "1,2");
  player.Write("arcs/arc.mva", MvaOf({{"inarc.txt", "archived"}}));
  player.Write("game/sub/inside.txt", "in");
  const std::string absolute = player.path + "/outside.txt";
  // Each command gets a name that leaves the game folder, by ".." or by an absolute path. The
  // exception is sub\..\sub\inside.txt, which contains ".." but ends up inside and must be found
  // in both modes.
  const std::string lines =
      "mov $1, \"kept\"\n"
      "readfile $1, \"..\\outside.txt\"\n"
      "mov $2, \"kept\"\n"
      "readfile $2, \"" + absolute + "\"\n"
      "fileexist %1, \"..\\outside.txt\"\n"
      "fileexist %2, \"sub\\..\\sub\\inside.txt\"\n"
      "fileexist %3, \"inarc.txt\"\n"
      "fileremove \"..\\victim.dat\"\n"
      "filecreate \"sub\\..\\..\\created.dat\"\n"
      "getini $3, \"..\\conf.ini\", \"s\", \"k\"\n";
  // mvadir points at a folder beside the game folder, so %3 tells whether the archive there was
  // reached.
  const std::string define = "mva\nmvadir \"..\\arcs\"\n";

  // Only 0.txt is rewritten for each run; the other files stay as the run before left them. The
  // confined runs therefore come first, since the allowed run removes victim.dat and creates
  // created.dat.
  auto run_game = [&](const std::string& game_lines, const std::string& define_lines, EngineOptions options = {}) {
    player.Write("game/0.txt", SjisOf(GameScript(define_lines, game_lines + "end\n")));
    return RunGameFolder(player.path + "/game", options);
  };
  GameRun confined = run_game(lines, define);
  ASSERT_EQ(confined.exit_code, 0) << confined.error;
  // Only the inside file is found. The variables that were preset keep their text, while %1, %3
  // and $3 are empty or zero and so not in the dump.
  EXPECT_EQ(confined.dump, "%2=1\n$1=kept\n$2=kept\n");
  EXPECT_EQ(HostFileContents(player.path + "/victim.dat"), "precious");
  EXPECT_EQ(HostFileContents(player.path + "/created.dat"), "<missing>");
  // Unlike readfile, csvopen stops the game when it cannot reach its file, so each mode needs a
  // run of its own.
  for (const char* csv : {"csvopen \"..\\data.csv\", \"r\"\n", "csvopen \"..\\new.csv\", \"w\"\n"})
    EXPECT_EQ(run_game(csv, "").error, "エラー: csvファイルが開けません。") << csv;

  EngineOptions allowed;
  allowed.allow_outside_files = true;
  GameRun open = run_game(lines + "csvopen \"..\\data.csv\", \"r\"\ncsvread %4, %5\ncsvclose\n", define, allowed);
  ASSERT_EQ(open.exit_code, 0) << open.error;
  // Now every lookup succeeds, and %4 and %5 hold the two cells of data.csv.
  EXPECT_EQ(open.dump, "%1=1\n%2=1\n%3=1\n%4=1\n%5=2\n$1=secret\n$2=secret\n$3=value\n");
  EXPECT_EQ(HostFileContents(player.path + "/victim.dat"), "<missing>");
  EXPECT_EQ(HostFileContents(player.path + "/created.dat"), "");
}

}  // namespace
