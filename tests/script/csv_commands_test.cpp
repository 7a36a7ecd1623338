/*
 * Tests the csv commands on real files in a fresh TempFolder: reading fields, writing records, the
 * scrambled modes, and what is on disk while a file is open and after the run. One csv file can be
 * open at a time, so scripts close it before they open the next. Written records stay apart from
 * the target until the file is closed, which is why some tests compare the target's contents and
 * count the folder's entries.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "script/csv_file.h"
#include "support/engine_harness.h"

namespace {

// XOR with one key undoes itself, so this turns plain bytes into the scrambled form and back. The
// cast to unsigned char keeps a byte above 0x7F from being sign-extended before the XOR.
std::string Scrambled(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ kCsvScrambleKey);
  return bytes;
}

// Puts the define lines before the script lines, in the order a script has them; RunLinesIn takes
// them the other way round.
GameRun RunIn(const TempFolder& folder, const std::string& define_lines, const std::string& lines) {
  return RunLinesIn(folder, lines, define_lines);
}

TEST(CsvCommands, FieldsAreReadInFileOrder) {
  TempFolder folder;
  // Mixes \r\n and \n line ends, blanks around fields, two-byte characters and a lone lead byte
  // before a comma. The script opens it as D.CSV, so the name also has to match without regard to
  // case.
  folder.Write("d.csv", "12, 34\r\n a b ,\t- 5 \r\n" + SjisOf("漢字") + ",x\n\x82,y\n");
  GameRun run = RunIn(folder, "",
                      "csvopen \"D.CSV\", \"r\"\n"
                      "csvread %1, %2\n"
                      "csvread $3, %4\n"
                      "csvread $5,$6\n"
                      "csvread $7\n"
                      "csveof %8\n"
                      "csvread $9\n"
                      "csveof %10\n"
                      "csvclose\n"
                      "csvopen \"d.csv\", \"r\"\n"
                      "csvread $11, $12\n"
                      "csvclose\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const Variables& v = run.state->vars;
  EXPECT_EQ(v.num[1], 12);
  EXPECT_EQ(v.num[2], 34);
  EXPECT_EQ(v.str[3], " a b ");
  EXPECT_EQ(v.num[4], -5);  // blanks and tabs are dropped from numbers
  EXPECT_EQ(v.str[5], SjisOf("漢字"));
  EXPECT_EQ(v.str[6], "x");
  EXPECT_EQ(v.str[7], "\x82,y");  // a lead byte brings the next byte with it, even a comma
  EXPECT_EQ(v.num[8], 0);         // the last line end was read, but not past it
  EXPECT_EQ(v.str[9], "");
  EXPECT_EQ(v.num[10], 1);
  EXPECT_EQ(v.str[11], "12");
  // The same field was read as the number 34 above; read into a string variable it keeps its
  // leading blank.
  EXPECT_EQ(v.str[12], " 34");
  // An empty name marks that no csv file is open, which csvclose has to restore.
  EXPECT_TRUE(run.state->csv.name.empty());
}

// The file is read in pieces: fields and two-byte characters that straddle a piece's end come
// out whole, in both modes.
TEST(CsvCommands, LargeFilesAreReadInPieces) {
  std::string bytes;
  // Each line is 6 bytes, and 10922 * 6 = 65532. With xyz that makes 65535, so the first byte of
  // the next character is the last of the 65536 and its second byte falls in the following piece.
  for (int i = 0; i < 10922; ++i) bytes += "ab,cd\n";  // 65532 bytes
  bytes += "xyz" + SjisOf("漢") + ",last";           // the lead byte of 漢 ends the first 64 KiB
  for (bool scrambled : {false, true}) {
    TempFolder folder;
    folder.Write("big.csv", scrambled ? Scrambled(bytes) : bytes);
    // The loop uses up all lines but one. The csvread after it takes ab and cd from the last of
    // them, then the two fields of the unended line, and its fifth target finds nothing left and
    // gets an empty string.
    GameRun run = RunIn(folder, "",
                        std::string("csvopen \"big.csv\", \"") + (scrambled ? "rc" : "r") + "\"\n"
                        "for %1 = 1 to 10921\ncsvread $1, $2\nnext\n"
                        "csvread $1, $2, $3, $4, $5\ncsveof %2\ncsvclose\n");
    ASSERT_EQ(run.exit_code, 0) << run.error;
    const Variables& v = run.state->vars;
    EXPECT_EQ(v.str[1], "ab") << scrambled;
    EXPECT_EQ(v.str[2], "cd") << scrambled;
    EXPECT_EQ(v.str[3], "xyz" + SjisOf("漢")) << scrambled;
    EXPECT_EQ(v.str[4], "last") << scrambled;
    EXPECT_EQ(v.str[5], "") << scrambled;
    EXPECT_EQ(v.num[2], 1) << scrambled;
  }
}

TEST(CsvCommands, WrittenRecordsReadBackPlainAndScrambled) {
  const std::string define = "numalias ten, 10\nstralias greet, \"hello\"\n";
  // The line end goes between records and not after the last, so 8 closes the file. The record
  // holding just an empty string shows as two line ends in a row. Strings are written without
  // quotes, and aliases as their values.
  const std::string expected = "a,5,-3,hello,10," + SjisOf("二つ") + "\r\n\r\n8";
  struct Mode {
    const char* write;
    const char* read;
    bool scrambled;
  };
  // Each mode writes with one letter and reads back with the other; the added c scrambles in both
  // directions. The last open, with the unknown mode, works in the rc round only if the scrambled
  // setting was kept too.
  for (const Mode& m : {Mode{"w", "r", false}, Mode{"wc", "rc", true}}) {
    TempFolder folder;
    GameRun run = RunIn(folder, define,
                        "mov %1, 5\n"
                        "mov $1, \"二つ\"\n"
                        "csvopen \"out.csv\", \"" + std::string(m.write) + "\"\n"
                        "csvwrite \"a\", %1, -3, greet, ten, $1\n"
                        "csvwrite \"\"\n"
                        "csvwrite 4*2\n"
                        "csvclose\n"
                        "csvopen \"out.csv\", \"" + m.read + "\"\n"
                        "csvread $2, %2, %3, $4, %4, $5, $6, %6\n"
                        "csveof %7\n"
                        "csvclose\n"
                        // An unknown mode keeps the previous settings: read as before.
                        "csvopen \"out.csv\", \"?\"\n"
                        "csvread $8\n"
                        "csvclose\n");
    ASSERT_EQ(run.exit_code, 0) << run.error;
    EXPECT_EQ(HostFileContents(folder.path + "/out.csv"), m.scrambled ? Scrambled(expected) : expected) << m.write;
    const Variables& v = run.state->vars;
    EXPECT_EQ(v.str[2], "a") << m.write;
    EXPECT_EQ(v.num[2], 5) << m.write;
    EXPECT_EQ(v.num[3], -3) << m.write;
    EXPECT_EQ(v.str[4], "hello") << m.write;
    EXPECT_EQ(v.num[4], 10) << m.write;
    EXPECT_EQ(v.str[5], SjisOf("二つ")) << m.write;
    EXPECT_EQ(v.str[6], "") << m.write;
    EXPECT_EQ(v.num[6], 8) << m.write;
    EXPECT_EQ(v.num[7], 1) << m.write;
    EXPECT_EQ(v.str[8], "a") << m.write;
  }
}

// Reading the target during the write gives old, and after csvclose it gives new. The second
// csvclose has nothing open and is accepted.
TEST(CsvCommands, TargetKeepsItsOldContentsUntilClosed) {
  TempFolder folder;
  folder.Write("out.csv", "old");
  GameRun run = RunIn(folder, "",
                      "csvopen \"out.csv\", \"w\"\n"
                      "csvwrite \"new\"\n"
                      "readfile $1, \"out.csv\"\n"
                      "csvclose\n"
                      "readfile $2, \"out.csv\"\n"
                      "csvclose\n");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "$1=old\n$2=new\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path)) ++entries;
  EXPECT_EQ(entries, 2u);  // 0.txt and out.csv: nothing staged is left over
}

// Only csvclose, a reset or a normal end puts the records in place; a run that ends in an error
// or at a limit leaves the old file (or none) and no staging file.
TEST(CsvCommands, AnErrorOrALimitDiscardsTheRecordsWritten) {
  // last_line is what stops the run while the csv file is still open: an unknown alias raises a
  // script error, and the endless goto runs into the statement limit.
  struct Case {
    const char* name;
    const char* last_line;
    int exit_code;
  } cases[] = {
      {"error", "csvwrite nosuchalias\n", kExitFatalError},
      {"limit", "*loop\ngoto *loop\n", kExitTimeLimit},
  };
  for (const Case& c : cases) {
    // Runs with and without an earlier file, since a discarded write has to restore neither more
    // nor less than what was there: the old bytes or no file at all.
    for (bool existed : {false, true}) {
      TempFolder folder;
      if (existed) folder.Write("e.csv", "old");
      EngineOptions options;
      options.max_statements = 1000;
      GameRun run = RunLinesIn(folder, std::string("csvopen \"e.csv\", \"w\"\ncsvwrite \"rec1\"\n") + c.last_line, "",
                               options);
      EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
      // The open csv file belongs to the engine state, so the folder is looked at after the state
      // is destroyed, when any staging file has to be gone.
      run.state.reset();  // as when the process ends
      EXPECT_EQ(HostFileContents(folder.path + "/e.csv"), existed ? "old" : "<missing>") << c.name;
      size_t entries = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path)) ++entries;
      EXPECT_EQ(entries, existed ? 2u : 1u) << c.name;  // 0.txt, and e.csv if it was there
    }
  }
}

TEST(CsvCommands, Errors) {
  TempFolder folder;
  folder.Write("d.csv", "1,2\n");
  // Writing a file below it is what creates the folder that a later case tries to open for
  // writing.
  folder.Write("folder/inside.txt", "");
  // Sets the field limit from both sides: 8190 bytes is read and 8191 is an error.
  folder.Write("long.csv", std::string(8190, 'x') + "\n" + std::string(8191, 'y'));
  // Each entry is the script and the error expected, with an empty text for none. The csveof case
  // with a string variable has no file open either, so the kind of the argument is checked before
  // the open file.
  const std::pair<const char*, const char*> cases[] = {
      {"csvread $1", "エラー: csvファイルを開いていません。"},
      {"csvwrite 1", "エラー: csvファイルを開いていません。"},
      {"csveof %1", "エラー: csvファイルを開いていません。"},
      {"csveof $1", "構文エラー: csveofの第一引数は数字変数です。"},
      {"csvopen \"d.csv\", \"r\"\ncsvopen \"d.csv\", \"r\"", "エラー: CSVファイルを二つ同時に開こうとしました。"},
      {"csvopen \"missing.csv\", \"r\"", "エラー: csvファイルが開けません。"},
      {"csvopen \"no\\such\\x.csv\", \"w\"", "エラー: csvファイルが開けません。"},
      {"csvopen \"Folder\", \"w\"", "エラー: csvファイルが開けません。"},  // a folder cannot be written
      {"csvopen \"d.csv\", \"r\"\ncsvread %1, 2", "エラー: csvreadの指定が間違っています。"},
      {"csvopen \"d.csv\", \"r\"\ncsvread %4096", "エラー: 変数番号が範囲外をさしています。"},
      {"csvopen \"d.csv\", \"r\"\ncsvread $4096", "エラー: 文字列変数番号が範囲外です。"},
      {"csvopen \"long.csv\", \"r\"\ncsvread $1\nmov %1, 1\ncsvread $2", "エラー: 文字列が長すぎます。"},
      {"csvclose\ncsvclose", ""},
  };
  for (const auto& [lines, error] : cases) {
    GameRun run = RunIn(folder, "", lines + std::string("\n"));
    EXPECT_EQ(run.error, error) << lines;
    // The error alone would not tell which of the two reads failed. The full 8190 bytes in $1 and
    // the 1 in %1 show that the first read passed and the script reached the second.
    if (std::string(lines).find("long.csv") != std::string::npos) {
      EXPECT_EQ(run.state->vars.str[1].size(), 8190u);
      EXPECT_EQ(run.state->vars.num[1], 1);
    }
  }
}

}  // namespace
