/*
 * Covers the way from script files in a game folder to the loaded buffer, the label index and the
 * first-line options. Most tests write a small folder, run the game and then inspect the
 * EngineState or the dump it leaves; the reload test calls LoadScript itself to load twice into
 * one state. The small scripts carry *define and *start because a run without either label ends in
 * an error. Several expectations are exact byte offsets, so changing a script's text means
 * recounting them.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "script/script_buffer.h"
#include "support/engine_harness.h"

namespace {

// XOR with one key byte is its own inverse, so this produces the scrambled form that the loader
// turns back into text.
std::string Scramble(const std::string& text, unsigned char key) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return out;
}

std::string BufferText(const EngineState& s) { return std::string(s.script.bytes.data(), static_cast<size_t>(s.script.length)); }

TEST(ScriptLoading, JoinsNumberedFilesWithSeparators) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nend"}, {"2.txt", "two"}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const EngineState& s = *run.state;
  // A newline follows each file's place even when the file is missing: one after 0.txt, one for
  // the absent 1.txt, one after 2.txt and 97 more, 100 in all.
  std::string expected = "*define\ngame\n*start\nend\n\ntwo\n" + std::string(97, '\n');
  EXPECT_EQ(BufferText(s), expected);
  // The first file is 23 bytes long and ends at 23. Its separator puts the empty second place at
  // 24, and another separator plus the three bytes of "two" gives 28.
  EXPECT_EQ(s.script.file_end[0], 23);
  EXPECT_EQ(s.script.file_end[1], 24);
  EXPECT_EQ(s.script.file_end[2], 28);
  EXPECT_EQ(s.script.text_script_flag, 1);
}

TEST(ScriptLoading, PlainNumberWinsOverZeroPaddedButBothSizesCount) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nend"}, {"3.txt", "three"}, {"03.txt", "zero-three-longer"}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const EngineState& s = *run.state;
  EXPECT_NE(BufferText(s).find("three"), std::string::npos);
  EXPECT_EQ(BufferText(s).find("zero-three"), std::string::npos);
  // The area starts 512 bytes past the summed file sizes, 23 + 5 + 17, so the padded file's 17
  // bytes count although its text is not loaded.
  EXPECT_EQ(s.script.plugin_area_offset, 23 + 5 + 17 + 512);
}

TEST(ScriptLoading, CrLfBecomesLfInTextScriptsButStaysInScrambledOnes) {
  GameRun text = RunGame({{"00.txt", "*define\r\ngame\r\n*start\r\nend\r\n"}});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  EXPECT_EQ(BufferText(*text.state).find('\r'), std::string::npos);

  TempFolder folder;
  // The CR LF sits at the end of a comment line, so the carriage return that stays in the buffer
  // does not disturb the commands after it.
  const std::string plain = "*define\ngame\n*start\n;note\r\nmov %1,7\nend\n";
  folder.Write("morvtxt.dat", Scramble(plain, kScrambleKeyDat));
  GameRun scrambled = RunGameFolder(folder.path);
  ASSERT_EQ(scrambled.exit_code, 0) << scrambled.error;
  EXPECT_NE(BufferText(*scrambled.state).find("\r\n"), std::string::npos);
  EXPECT_EQ(scrambled.state->script.text_script_flag, 0);
  EXPECT_EQ(scrambled.state->script.plugin_area_offset, static_cast<int32_t>(plain.size()) + 512);
  EXPECT_EQ(scrambled.dump, "%1=7\n");
}

TEST(ScriptLoading, ZatKeyIsTriedBeforeDatAndTextWins) {
  TempFolder folder;
  // Each file stores a different number in %1, so the dump tells which one was loaded.
  folder.Write("morvtxt.zat", Scramble("*define\ngame\n*start\nmov %1,1\nend\n", kScrambleKeyZat));
  folder.Write("morvtxt.dat", Scramble("*define\ngame\n*start\nmov %1,2\nend\n", kScrambleKeyDat));
  EXPECT_EQ(RunGameFolder(folder.path).dump, "%1=1\n");
  folder.Write("0.txt", "*define\ngame\n*start\nmov %1,3\nend\n");
  EXPECT_EQ(RunGameFolder(folder.path).dump, "%1=3\n");
}

// Scripts whose size does not fit the 32-bit buffer offsets are refused before anything is
// allocated or read (the files are sparse, so they take no room on disk).
TEST(ScriptLoading, ScriptsBeyondTheSizeLimitAreRefused) {
  // 2^31 is one more than the largest signed 32-bit value, and the two text files reach the same
  // total only when added. 2^32 + 1 would become 1 if cut to 32 bits, so the size has to be
  // compared before it is narrowed.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int64_t>> files;
  } cases[] = {
      {"scrambled of 2 GiB", {{"morvtxt.dat", int64_t{1} << 31}}},
      {"scrambled of 4 GiB and a byte", {{"morvtxt.zat", (int64_t{1} << 32) + 1}}},
      {"text files summing past the limit", {{"0.txt", int64_t{1} << 30}, {"1.txt", int64_t{1} << 30}}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const auto& [name, size] : c.files) {
      folder.Write(name, "");
      ASSERT_EQ(truncate((folder.path + "/" + name).c_str(), size), 0) << name;
    }
    GameRun run = RunGameFolder(folder.path);
    EXPECT_EQ(run.exit_code, kExitFatalError) << c.name;
    EXPECT_EQ(run.error, "ロードエラー: スクリプトファイルが大きすぎます。") << c.name;
  }
}

TEST(ScriptLoading, ReloadSeesScriptFilesAddedSinceTheLastLoad) {
  TempFolder folder;
  folder.Write("0.txt", "zero");
  InFolder in(folder.path);
  ScriptHarness h("");
  LoadScript(h.s);
  folder.Write("1.txt", "one");
  LoadScript(h.s);
  EXPECT_EQ(BufferText(h.s).substr(0, 9), "zero\none\n");
}

// The expected values also show the defaults: 640 by 480 and a global boundary of 200. Options are
// case-sensitive, so ;MODE800 changes nothing, and 4094 is the highest boundary accepted.
TEST(ScriptLoading, FirstLineOptions) {
  struct Case {
    const char* first_line;
    int32_t width, height, boundary;
    int exit_code;
  } cases[] = {
      {";mode800,value500", 800, 600, 500, 0},
      {";value300", 640, 480, 300, 0},
      {";mode400", 400, 300, 200, 0},
      {";mode320 and a comment", 320, 240, 200, 0},
      {";MODE800", 640, 480, 200, 0},
      {";mode800,value4094", 800, 600, 4094, 0},
      {";value4095", 640, 480, 200, 255},
      {";value-1", 640, 480, 200, 255},
  };
  for (const auto& c : cases) {
    GameRun run = RunGame({{"0.txt", std::string(c.first_line) + "\n*define\ngame\n*start\nend\n"}});
    // The mask makes an exit code of -1 compare equal to 255, the form a process status takes.
    EXPECT_EQ(run.exit_code & 0xff, c.exit_code) << c.first_line;
    if (c.exit_code != 0) continue;
    EXPECT_EQ(run.state->screen.width, c.width) << c.first_line;
    EXPECT_EQ(run.state->screen.height, c.height) << c.first_line;
    EXPECT_EQ(run.state->vars.global_boundary, c.boundary) << c.first_line;
  }
  // Without 0.txt the buffer starts with a separator, so 1.txt's option is not seen.
  GameRun missing_first = RunGame({{"1.txt", ";mode800\n*define\ngame\n*start\nend\n"}});
  EXPECT_EQ(missing_first.state->screen.width, 640);
}

TEST(LabelIndex, FindsLabelsAtLineStartsOnly) {
  // Blanks may precede a label and two labels may share a line, but a star after a colon, inside a
  // comment or as the operand of goto defines nothing. Names are stored in lower case and in
  // script order.
  GameRun run = RunGame({{"0.txt",
                          "*define\ngame\n*start\n  *Indented\nmov %0,1:*notalabel\n;*comment\n*a *b\ngoto *INDENTED2\n"
                          "*indented2\nend\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  std::vector<std::string> names;
  for (const auto& e : run.state->labels.entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"define", "start", "indented", "a", "b", "indented2"}));
}

TEST(LabelIndex, Errors) {
  struct Case {
    std::string script;
    const char* error;
  } cases[] = {
      {"*define\n*Start\n*start\n", "エラー: ラベル*startの多重定義です。"},
      {"*start\n", "ラベルエラー: ラベル*defineは存在しません"},
      {"", "ラベルエラー: ラベル*defineは存在しません"},
      {"*define\ngame\n", "ラベルエラー: ラベル*startは存在しません"},
      {"*define\ngame\n*start\ngoto *Nowhere\n", "ラベルエラー: ラベル*nowhereは存在しません"},
  };
  for (const auto& c : cases) {
    std::map<std::string, std::string> files;
    // An empty script stands for a folder with no script file at all, which ends in the same error
    // as a missing *define.
    if (!c.script.empty()) files["0.txt"] = c.script;
    GameRun run = RunGame(files);
    EXPECT_EQ(run.exit_code, 1) << c.script;
    EXPECT_EQ(run.error, c.error) << c.script;
  }
  // The script has no *start, yet the label limit is what gets reported: the count is checked
  // while the index is built, before *start is looked up.
  std::string many = "*define\n";
  for (int i = 0; i < 10000; ++i) many += "*l" + std::to_string(i) + "\n";
  EXPECT_EQ(RunGame({{"0.txt", many}}).error, "エラー: ラベルが5000を超えました。");
}

TEST(ScriptLoading, ConfigFileTurnsCdFadeOffOn) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nend\n"}, {"config.txt", "other\ncdfadeoff\n"}});
  EXPECT_EQ(run.state->cd_audio.fadeout_off, 1);
}

}  // namespace
