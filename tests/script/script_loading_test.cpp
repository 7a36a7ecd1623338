/*
 * Checks how script files become the text buffer, and how that buffer is indexed by label. Most
 * tests write files, run a whole game and look at the state it leaves; others call LoadScript or
 * BuildLabelIndex on a harness, to reload into the same state or to index bytes that no file
 * supplied. The random label test compares the index with a slow reference scan. That scan moves
 * the script cursor of the same state, so the index builder has to put it back to 0.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "script/labels.h"
#include "script/scanner.h"
#include "script/script_buffer.h"
#include "support/engine_harness.h"

namespace {

// XOR with a one-byte key undoes itself, so this makes the stored form from plain text and the
// loader gets the plain text back with the same key.
std::string Scramble(const std::string& text, unsigned char key) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  return out;
}

// Takes exactly length bytes, so a NUL inside the text would not cut the result short and the zero
// bytes after it are left out.
std::string BufferText(const EngineState& s) { return std::string(s.script.bytes.data(), static_cast<size_t>(s.script.length)); }

TEST(ScriptLoading, JoinsNumberedFilesWithSeparators) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nend"}, {"2.txt", "two"}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const EngineState& s = *run.state;
  // File 0 is 23 bytes (8 + 5 + 7 + 3), so its separator is at offset 23. The missing file 1 adds
  // just a separator, at 24; "two" fills 25 to 27 and its separator is at 28. With the 97 line
  // ends that follow, there are 100 separators.
  std::string expected = "*define\ngame\n*start\nend\n\ntwo\n" + std::string(97, '\n');
  EXPECT_EQ(BufferText(s), expected);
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
  // 23 bytes of 0.txt, 5 of 3.txt and 17 of 03.txt: the padded file counts towards the offset
  // although its text is not in the buffer.
  EXPECT_EQ(s.script.plugin_area_offset, 23 + 5 + 17 + 512);
}

TEST(ScriptLoading, CrLfBecomesLfInTextScriptsButStaysInScrambledOnes) {
  GameRun text = RunGame({{"00.txt", "*define\r\ngame\r\n*start\r\nend\r\n"}});
  ASSERT_EQ(text.exit_code, 0) << text.error;
  EXPECT_EQ(BufferText(*text.state).find('\r'), std::string::npos);

  TempFolder folder;
  // The one CR sits at the end of a comment line, so it can stay in the buffer while the statement
  // after it still runs and sets %1 to 7.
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
  folder.Write("morvtxt.zat", Scramble("*define\ngame\n*start\nmov %1,1\nend\n", kScrambleKeyZat));
  folder.Write("morvtxt.dat", Scramble("*define\ngame\n*start\nmov %1,2\nend\n", kScrambleKeyDat));
  // Each script stores a different number in %1, so the dump tells which file was loaded: 1 for
  // zat, 2 for dat, 3 for text.
  EXPECT_EQ(RunGameFolder(folder.path).dump, "%1=1\n");
  folder.Write("0.txt", "*define\ngame\n*start\nmov %1,3\nend\n");
  EXPECT_EQ(RunGameFolder(folder.path).dump, "%1=3\n");
}

// Scripts whose size does not fit the 32-bit buffer offsets are refused before anything is
// allocated or read (the files are sparse, so they take no room on disk).
TEST(ScriptLoading, ScriptsBeyondTheSizeLimitAreRefused) {
  // 2 GiB is one more than the largest int32_t. 4 GiB and a byte would become 1 if cut to 32 bits,
  // so the size must be checked before it is narrowed. The two text files fit one by one, but
  // their sum is 2 GiB.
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
  // The same state loads again after 1.txt has appeared, so a file list remembered from the first
  // load would miss it.
  LoadScript(h.s);
  EXPECT_EQ(BufferText(h.s).substr(0, 9), "zero\none\n");
}

// The buffer is not zero-filled before the files are read into it: what follows the text must
// still read as zero, also when a reload brings a shorter script into memory that held a longer
// one (small buffers come from the heap, large ones are mappings of their own).
TEST(ScriptLoading, EverythingAfterTheTextIsZero) {
  for (const size_t first_size : {size_t{3000}, size_t{5} << 20}) {
    TempFolder folder;
    folder.Write("0.txt", std::string(first_size, 'x'));
    InFolder in(folder.path);
    ScriptHarness h("");
    LoadScript(h.s);
    folder.Write("0.txt", "short");
    LoadScript(h.s);
    // Confirms that the second load took effect; otherwise the zero check below would look at the
    // wrong script.
    ASSERT_EQ(BufferText(h.s).substr(0, 6), "short\n");
    const auto& bytes = h.s.script.bytes;
    ASSERT_EQ(bytes.size(), static_cast<size_t>(5 + kScriptSpareBytes));
    size_t nonzero = 0;
    for (size_t i = static_cast<size_t>(h.s.script.length); i < bytes.size(); ++i) nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0u) << first_size;
  }
}

TEST(ScriptLoading, FirstLineOptions) {
  // The rows also fix the defaults (640 by 480, boundary 200), the case-sensitive option names and
  // the accepted boundary range: 4094 passes, while 4095 and -1 end the run.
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
    // The mask keeps the low eight bits, as a process exit status does, so an exit code of -1 also
    // compares as 255.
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
  GameRun run = RunGame({{"0.txt",
                          "*define\ngame\n*start\n  *Indented\nmov %0,1:*notalabel\n;*comment\n*a *b\ngoto *INDENTED2\n"
                          "*indented2\nend\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  std::vector<std::string> names;
  for (const auto& e : run.state->labels.entries) names.push_back(e.name);
  // Names are kept in lower case and in script order. A second label on the same line counts, but
  // a '*' after a colon or inside a comment does not.
  EXPECT_EQ(names, (std::vector<std::string>{"define", "start", "indented", "a", "b", "indented2"}));
}

// The labels a scan of every line finds: at each line start blanks and line ends are skipped;
// a '*' there starts a label, whose line's rest is read as a line of its own; any other byte
// skips to the line end. A NUL ends the scan.
std::vector<std::pair<int32_t, std::string>> LabelsLineByLine(EngineState& s) {
  std::vector<std::pair<int32_t, std::string>> labels;
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  cur = 0;
  std::string name;
  while (p[cur] != '\0') {
    const char c = p[cur];
    if (c == ' ' || c == '\t' || c == '\n') {
      ++cur;
    } else if (c != '*') {
      while (p[cur] != '\n' && p[cur] != '\0') ++cur;
    } else {
      // ReadWord and SkipBlanks move the same cursor that cur refers to. The stored offset is the
      // place after the name, blanks and at most one line end: "*a *b\n" gives a at 3 and b at 6.
      ++cur;
      ReadWord(s, name);
      SkipBlanks(s);
      if (p[cur] == '\n') ++cur;
      labels.emplace_back(cur, name);
    }
  }
  return labels;
}

TEST(LabelIndex, FindsWhatALineByLineScanFinds) {
  // Scripts made of pieces that put '*' after blanks, line ends, other bytes, labels and a NUL.
  const char* pieces[] = {"*", "*", " ", "\t", "\n", "\n", "a", "B2", ":", ";", "%0*2", "*x", "goto *y"};
  const std::string nul(1, '\0');
  // The fixed seed makes the same scripts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = static_cast<int>(rng() % 24);
    for (int i = 0; i < count; ++i) {
      const size_t k = rng() % (std::size(pieces) + 1);
      text += k == std::size(pieces) ? nul : std::string(pieces[k]);
    }
    // Unique label names keep the duplicate-label error out of the comparison.
    std::string numbered;
    int next = 0;
    for (char c : text) {
      numbered += c;
      // The number goes right after the star, so "*x" becomes "*n0x" and the star stays where it
      // was relative to the bytes before it.
      if (c == '*') numbered += "n" + std::to_string(next++);
    }
    ScriptHarness h("");
    // The zero bytes after the text stop both scans when the script itself holds no NUL.
    h.s.script.bytes.assign(numbered.size() + 2048, '\0');
    std::copy(numbered.begin(), numbered.end(), h.s.script.bytes.begin());
    h.s.script.length = static_cast<int32_t>(numbered.size());
    const auto expected = LabelsLineByLine(h.s);
    BuildLabelIndex(h.s);
    std::vector<std::pair<int32_t, std::string>> found;
    for (const auto& e : h.s.labels.entries) found.emplace_back(e.offset, e.name);
    ASSERT_EQ(found, expected) << "script: " << numbered;
    // The reference scan left the cursor where it stopped, so a 0 here comes from BuildLabelIndex.
    EXPECT_EQ(h.s.script.cursor, 0);
  }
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
    // An empty script writes no file at all, so that row covers a game folder without a script.
    if (!c.script.empty()) files["0.txt"] = c.script;
    GameRun run = RunGame(files);
    EXPECT_EQ(run.exit_code, 1) << c.script;
    EXPECT_EQ(run.error, c.error) << c.script;
  }
  std::string many = "*define\n";
  // These labels are all different, so the duplicate error cannot come first. The script has no
  // *start either, yet the label limit is what gets reported.
  for (int i = 0; i < 10000; ++i) many += "*l" + std::to_string(i) + "\n";
  EXPECT_EQ(RunGame({{"0.txt", many}}).error, "エラー: ラベルが5000を超えました。");
}

TEST(ScriptLoading, ConfigFileTurnsCdFadeOffOn) {
  GameRun run = RunGame({{"0.txt", "*define\ngame\n*start\nend\n"}, {"config.txt", "other\ncdfadeoff\n"}});
  // The option is on the second line, so an unrelated line before it does not stop the config file
  // from being read.
  EXPECT_EQ(run.state->cd_audio.fadeout_off, 1);
}

}  // namespace
