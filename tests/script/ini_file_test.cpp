/*
 * Checks how a value is found in the text of an ini file, first by calling LookUpIniValue on
 * strings and then through the getini command in small games. The direct tests cover name
 * matching, quoting and the length limit. The game tests cover which folder a file name is looked
 * up in and which targets getini accepts.
 */
#include <gtest/gtest.h>

#include "script/ini_file.h"
#include "support/engine_harness.h"

namespace {

// The sample mixes CRLF and LF line ends and repeats both a key and a section, the latter in
// different case, so that the lookups can show which one is used.
const char kIni[] =
    "; settings\r\n"
    "[Game]\r\n"
    "  Name =  Morv Quest  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Empty=\r\n"
    "NoValue\r\n"
    "Path=a=b\r\n"
    "Name=second of the name\r\n"
    "[ Other ]\n"
    "Name=other\n"
    "[game]\n"
    "Name=duplicate section\n"
    "Late=only here\n"
    "[ゾ]\n"
    "キー=値\n";

TEST(IniFile, LookupRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: not found
  };
  // One matching pair of quotes is removed and the blanks inside it stay, but a lone quote is part
  // of the value. The value starts after the first '=', so Path gives "a=b". A key line without
  // '=' counts as found and empty.
  const Case cases[] = {
      {"Game", "Name", "Morv Quest"},
      {"GAME", "name", "Morv Quest"},      // names without regard to case; the first key wins
      {" Game ", " Name ", "Morv Quest"},  // blanks around the names are ignored
      {"Game", "Quoted", "  spaced  "},
      {"Game", "Single", "x"},
      {"Game", "Half", "\"x"},
      {"Game", "Empty", ""},
      {"Game", "NoValue", ""},
      {"Game", "Path", "a=b"},
      {"Game", "Missing", nullptr},
      {"Other", "Name", "other"},
      {"Game", "Late", nullptr},  // only the first section of a name is searched
      {"Missing", "Name", nullptr},
      {"ゾ", "キー", "値"},  // the second byte of ゾ is ']'
  };
  // The lookup works on Shift_JIS bytes, so file, section and key are converted first and the
  // result is turned back to UTF-8 for the comparison.
  std::string file = SjisOf(kIni);
  for (const Case& c : cases) {
    auto got = LookUpIniValue(file, SjisOf(c.section), SjisOf(c.key));
    if (c.value == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.section << "/" << c.key;
    } else {
      ASSERT_TRUE(got.has_value()) << c.section << "/" << c.key;
      EXPECT_EQ(Utf8Of(*got), c.value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniFile, ValuesAreCutTo255BytesBetweenCharacters) {
  std::string a300(300, 'a');
  EXPECT_EQ(LookUpIniValue("[s]\nk=" + a300 + "\n", "s", "k"), std::string(255, 'a'));
  // A two-byte character that would straddle byte 255 is left out.
  std::string v = std::string(254, 'b') + SjisOf("値") + "c";
  // 254 bytes plus a two-byte character make 256, so the cut falls before that character. The "c"
  // after it would fit, but is not moved up into the free byte.
  EXPECT_EQ(LookUpIniValue("[s]\nk=" + v, "s", "k"), std::string(254, 'b'));
}

TEST(IniFile, GetIniFindsFilesInTheGameFolderOrTheSystemFolder) {
  TempFolder system;
  system.Write("SYSTEM.INI", SjisOf("[Sound]\nVolume=80\n"));
  // A name with a folder part is looked up in the game folder, a bare name in the system folder.
  // $4 therefore stays empty although the game folder has a game.ini. $5 loses its "old" text
  // because a missing key stores an empty string.
  std::string script = GameScript("",
                                  "getini $1, \"conf\\game.ini\", \"Game\", \"Title\"\n"
                                  "getini $1+1, \"./CONF/GAME.INI\", \"game\", \"title\"\n"
                                  "getini $3, \"system.ini\", \"Sound\", \"Volume\"\n"
                                  "getini $4, \"game.ini\", \"Game\", \"Title\"\n"
                                  "mov $5, \"old\"\n"
                                  "getini $5, \"conf\\game.ini\", \"Game\", \"Missing\"\n"
                                  "end\n");
  std::map<std::string, std::string> files = {{"0.txt", script},
                                              {"conf/game.ini", SjisOf("[Game]\nTitle=題名\n")},
                                              {"game.ini", SjisOf("[Game]\nTitle=not the system folder\n")}};
  EngineOptions options;
  options.ini_folder = system.path;
  GameRun run = RunGame(files, options);
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "$1=題名\n$2=題名\n$3=80\n");

  // Without a system folder a bare name finds nothing.
  GameRun none = RunGame(files);
  ASSERT_EQ(none.exit_code, 0) << none.error;
  EXPECT_EQ(none.dump, "$1=題名\n$2=題名\n");
}

TEST(IniFile, GetIniWantsAStringVariable) {
  GameRun run = RunGame({{"0.txt", GameScript("", "getini %1, \"a.ini\", \"s\", \"k\"\nend\n")}});
  EXPECT_EQ(run.error, "構文エラー: getiniの第一引数は文字変数です。");
  // 4000+96 is read as one expression, 4096, the first number past the string variables.
  run = RunGame({{"0.txt", GameScript("", "getini $4000+96, \"a.ini\", \"s\", \"k\"\nend\n")}});
  EXPECT_EQ(run.error, "エラー: 文字列変数番号が範囲外です。");
}

}  // namespace
