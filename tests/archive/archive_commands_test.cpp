// The define block's archive commands, run through a whole headless game.
#include <gtest/gtest.h>

#include "archive/archive_test_support.h"
#include "archive/mva_lookup.h"
#include "platform/sjis.h"

namespace {

// Used to reach the table limits. Identical lines are not merged, so n copies fill n places.
std::string Repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

TEST(ArchiveCommands, SetTheSwitchesFoldersAndTables) {
  GameRun run = RunGame({{"0.txt", GameScript("mv2\nmv3\nmvadir \"data\\\"\naddmvadir \"More\"\n"
                                              "arc \"Pack.ARC|MorvUnarc.dll\"\nspi \"Plug\\Pic.DLL|XYZ\"\n"
                                              "soundpressplgin \"Snd.dll|OGX\"\n",
                                              "end\n")}});
  ASSERT_EQ(run.error, "");
  const ArchiveState& a = run.state->archives;
  // The define block has no mva line; the mv2 and mv3 lines are enough to switch archives on, with
  // a prefix of 3.
  EXPECT_TRUE(a.mva_on);
  EXPECT_EQ(MvaPrefixLength(a), 3);
  EXPECT_EQ(a.mva_dir, "data");  // one trailing '\' removed
  EXPECT_EQ(MvaArchiveName(a, 0), "data\\arc.mva");
  // Archive number 0 is looked for in the mvadir folder and number 10 in the one added by
  // addmvadir. Folder names keep their capitals, while the plug-in entries below are stored in
  // lower case.
  EXPECT_EQ(MvaArchiveName(a, 10), "More\\arc.mva");
  EXPECT_EQ(a.archive_plugins, std::vector<std::string>{"pack.arc|morvunarc.dll"});
  EXPECT_EQ(a.picture_plugins, std::vector<std::string>{"plug\\pic.dll|xyz"});
  EXPECT_EQ(a.sound_plugins, std::vector<std::string>{"snd.dll|ogx"});
}

TEST(ArchiveCommands, FolderForms) {
  struct Case {
    const char* command;
    const char* expected_utf8;
  } cases[] = {
      {"mvadir \"data\"", "data"},
      {"mvadir \"data\\\"", "data"},
      {"mvadir \"data\\\\\"", "data\\"},  // only one is removed
      {"mvadir \"データソ\"", "データソ"},  // ソ ends in the byte 0x5C, which is not a separator
  };
  // In the last case a plain byte comparison would take the final 0x5C for a separator and leave
  // half a character. The mva line comes after the folder command and must not clear the folder.
  for (const Case& c : cases) {
    GameRun run = RunGame({{"0.txt", GameScript(std::string(c.command) + "\nmva\n", "end\n")}});
    ASSERT_EQ(run.error, "") << c.command;
    EXPECT_EQ(Utf8Of(run.state->archives.mva_dir), c.expected_utf8) << c.command;
    EXPECT_TRUE(run.state->archives.mva_on);
    EXPECT_EQ(MvaPrefixLength(run.state->archives), 0);
  }
}

// The cases sit on both sides of each edge: 255 bytes of folder name pass and 256 fail, 50 plug-in
// lines fit and the 51st is refused.
TEST(ArchiveCommands, Limits) {
  struct Case {
    std::string define_lines;
    const char* error;
  } cases[] = {
      {"mvadir \"" + std::string(256, 'd') + "\"\n", "エラー: ディレクトリが長すぎます。"},
      {"addmvadir \"" + std::string(256, 'd') + "\"\n", "エラー: ディレクトリ名が長すぎます"},
      {"mvadir \"" + std::string(255, 'd') + "\"\n", ""},
      {Repeat("spi \"a.spi|abc\"\n", 50), ""},
      {Repeat("spi \"a.spi|abc\"\n", 51), "エラー: SPI設定が多すぎます。"},
      {Repeat("arc \"a.arc|a.dll\"\n", 51), "エラー: SPI設定が多すぎます。"},
      {Repeat("soundpressplgin \"a.dll|ogg\"\n", 51), "エラー: Sound press plug-in設定が多すぎます。"},
  };
  // The define lines can be hundreds of bytes long, so a failure shows just their first 40.
  for (const Case& c : cases) EXPECT_EQ(RunGame({{"0.txt", GameScript(c.define_lines, "end\n")}}).error, c.error) << c.define_lines.substr(0, 40);
}

TEST(ArchiveCommands, StartOfExecutionOpensTheArchives) {
  TempFolder game;
  game.Write("0.txt", SjisOf(GameScript("mva\n", "end\n")));
  game.Write("arc.mva", "");  // an empty archive: indexed (nothing), no error
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end. The first four bytes are the data offset, 5 in little-endian order, which is the
  // size of the whole file.
  game.Write("00.mv2", std::string("\5\0\0\0e", 5));
  GameRun run = RunGameFolder(game.path);
  ASSERT_EQ(run.error, "");
  EXPECT_TRUE(run.state->archives.mva_index.built);
  EXPECT_TRUE(run.state->archives.mv2_on);

  game.Write("00.mv2", "bad");  // too short for the data offset
  // The script does nothing but end, so the error shows that archives are opened and checked
  // before the first command runs.
  run = RunGameFolder(game.path);
  EXPECT_EQ(run.error, "エラー: アーカイブ\"00.mv2\"が壊れています！");
}

}  // namespace
