// The history: pages committed as display text ends them, the page queries, the recording
// switches and limits, and the view driven by the wheel, the keys and clicks, checked on exact
// screenshots against the same page shown as display text in the history colour.
#include <gtest/gtest.h>

#include <sstream>

#include "gfx/picture_fixtures.h"
#include "platform/headless_backend.h"
#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

EngineOptions HistoryOptions() {
  EngineOptions options;
  options.synthetic_glyphs = true;
  options.max_time_ms = 30000;
  return options;
}

struct ShotRun {
  GameRun run;
  std::vector<RgbImage> shots;
};

// Runs the lines with the input and takes a screenshot at each time; all times count from the
// start of the game.
ShotRun RunWithShots(const std::string& lines, const std::string& define_lines, const std::string& input,
                     const std::vector<int64_t>& times, const std::map<std::string, std::string>& files = {}) {
  TempFolder folder;
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  EngineOptions options = HistoryOptions();
  if (!input.empty()) GiveInput(folder, options, FromGameStart(input));
  TempFolder out;
  for (size_t i = 0; i < times.size(); ++i)
    options.screenshots_at.push_back({times[i] + GameStartMs(), out.path + "/" + std::to_string(i) + ".png"});
  ShotRun r;
  r.run = RunLinesIn(folder, lines, define_lines, options);
  r.shots.resize(times.size());
  for (size_t i = 0; i < times.size(); ++i)
    EXPECT_TRUE(ReadPngFile(out.path + "/" + std::to_string(i) + ".png", r.shots[i])) << "screenshot " << i;
  return r;
}

struct Box {
  int32_t x1, y1, x2, y2;
  bool Holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Pixels that differ, outside the boxes.
int64_t Differences(const RgbImage& a, const RgbImage& b, const std::vector<Box>& outside = {}) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return -1;
  int64_t n = 0;
  for (int32_t y = 0; y < a.height; ++y)
    for (int32_t x = 0; x < a.width; ++x) {
      bool skip = false;
      for (const Box& box : outside) skip |= box.Holds(x, y);
      if (!skip && a.At(x, y) != b.At(x, y)) ++n;
    }
  return n;
}

// Every pixel of the box has the colour.
bool Filled(const RgbImage& image, const Box& box, std::vector<uint8_t> rgb) {
  for (int32_t y = box.y1; y <= box.y2; ++y)
    for (int32_t x = box.x1; x <= box.x2; ++x)
      if (image.At(x, y) != rgb) return false;
  return true;
}

// The four 8 x 8 button pictures, drawn as they are: up highlighted red, up green, down
// highlighted blue, down white. The default window spans the screen (x2 = 640, y2 = 480).
const std::map<std::string, std::string>& ButtonFiles() {
  static const std::map<std::string, std::string> files = {
      {"uon.bmp", MakeBmpFile(8, 8, Solid(8, 8, {255, 0, 0}))},
      {"uoff.bmp", MakeBmpFile(8, 8, Solid(8, 8, {0, 255, 0}))},
      {"don.bmp", MakeBmpFile(8, 8, Solid(8, 8, {0, 0, 255}))},
      {"doff.bmp", MakeBmpFile(8, 8, Solid(8, 8, {255, 255, 255}))},
  };
  return files;
}
const char kButtonDefine[] = "lookbackbutton \":c;uon.bmp\",\":c;uoff.bmp\",\":c;don.bmp\",\":c;doff.bmp\"\n";
const Box kUpBox{632, 0, 639, 7};
const Box kDownBox{632, 472, 639, 479};
const std::vector<uint8_t> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The page as display text shows it in the history colour, with nothing else on the screen.
RgbImage Reference(const std::string& coloured_lines, const std::string& define_lines = "") {
  ShotRun r = RunWithShots(coloured_lines + "!w3000\n", define_lines, "", {1500});
  EXPECT_EQ(r.run.exit_code, 0) << r.run.error;
  return r.shots[0];
}

TEST(HistoryLog, PagesTagsAndQueries) {
  // Tag lines are read with a pretextgosub routine.
  GameRun run = RunGame({{"0.txt", GameScript("pretextgosub *pre\n",
                                              "mov $6,\"x\"\n"
                                              "あい\n[一]うえ\\\n"
                                              "[二]おか\\\n"
                                              "き(漢/かん)く\n"
                                              "getlog $1,1\ngetlog $2,2\ngetlog $3,0\ngettext $4\ngetlogtext $5,2\n"
                                              "getlog $6,3\ngettaglog $7,1\ngettaglog $8,2\n"
                                              "checkpage %1,2\ncheckpage %2,3\nend\n*pre\nreturn\n")}},
                        HistoryOptions(), ClickingPlayer());
  ASSERT_EQ(run.exit_code, 0) << run.error;
  const auto str = [&](int n) { return Utf8Of(run.state->vars.str[n]); };
  EXPECT_EQ(str(1), "おか");
  EXPECT_EQ(str(2), "あい\nうえ");
  EXPECT_EQ(str(3), "き(漢/かん)く\n");  // the current page keeps its ruby marks
  EXPECT_EQ(str(4), "き(漢/かん)く");
  EXPECT_EQ(str(5), "あいうえ");
  EXPECT_EQ(str(6), "x");  // no third page: the variable stays as it was
  EXPECT_EQ(str(7), "二");
  EXPECT_EQ(str(8), "一");
  EXPECT_EQ(run.state->vars.num[1], 1);
  EXPECT_EQ(run.state->vars.num[2], 0);
}

struct LogCase {
  const char* name;
  const char* define_lines;
  const char* lines;
  int32_t pages;
  const char* newest;  // getlog $1,1 (UTF-8)
  const char* oldest;  // getlog $2 of the oldest kept page
};
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class HistoryRecording : public testing::TestWithParam<LogCase> {};

TEST_P(HistoryRecording, KeepsWhatItShould) {
  const LogCase& c = GetParam();
  GameRun run = RunGame({{"0.txt", GameScript(c.define_lines, std::string(c.lines) +
                                                                  "\ngetlog $1,1\n"
                                                                  "mov %0,0\n*count\ninc %0\n"
                                                                  "checkpage %2,%0\nif %2==1 goto *count\n"
                                                                  "dec %0\ngetlog $2,%0\nmov %3,%0\nend\n")}},
                        HistoryOptions(), ClickingPlayer());
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->history.page_count, c.pages);
  EXPECT_EQ(run.state->vars.num[3], c.pages);
  EXPECT_EQ(Utf8Of(run.state->vars.str[1]), c.newest);
  EXPECT_EQ(Utf8Of(run.state->vars.str[2]), c.oldest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryRecording,
    testing::Values(
        LogCase{"SeventeenthPageDropsTheFirst", "",
                "一\\\n二\\\n三\\\n四\\\n五\\\n六\\\n七\\\n八\\\n九\\\n十\\\n壱\\\n弐\\\n参\\\n肆\\\n伍\\\n陸\\\n漆\\", 16,
                "漆", "二"},
        LogCase{"MaximumFromTheDefineBlock", "maxkaisoupage 2\n", "一\\\n二\\\n三\\", 2, "三", "二"},
        LogCase{"CommittingTwiceAddsOnePage", "", "一\ntextcommit\ntextcommit\n二\\", 2, "二", "一\n"},
        LogCase{"LookbackoffRecordsNothing", "", "一\\\nlookbackoff\n二\\\n三\\\nlookbackon\n四\\", 2, "四", "一"},
        LogCase{"LookbackflushEmptiesTheLists", "", "一\\\n二\\\nlookbackflush\n三\\", 1, "三", "三"},
        LogCase{"TextclearCommitsThePage", "", "一\ntextclear\n二\\", 2, "二", "一\n"}),
    [](const testing::TestParamInfo<LogCase>& p) { return std::string(p.param.name); });

TEST(HistoryLog, ArgumentKindsAreChecked) {
  struct Bad {
    const char* line;
    const char* error;
  } bad[] = {
      {"gettext %1", "構文エラー: gettextの引数は文字変数です。"},
      {"getlog %1,1", "構文エラー: getlogの引数は文字変数です。"},
      {"gettaglog 1,1", "構文エラー: gettaglogの引数は文字変数です。"},
      {"getlogtext %1,1", "構文エラー: getlogtextの引数は文字変数です。"},
      {"getlog $4096,1", "エラー: 文字列変数番号が範囲外です。"},
  };
  for (const Bad& b : bad) {
    TempFolder folder;
    EXPECT_EQ(RunLinesIn(folder, std::string(b.line) + "\n", "", HistoryOptions()).error, b.error) << b.line;
  }
}

TEST(HistoryLog, ANewGameEmptiesTheHistory) {
  // reset starts the game again after two pages; the second start finds none.
  GameRun run = RunGame({{"0.txt", GameScript("globalon\n",
                                              "inc %300\nif %300==2 goto *second\n一\\\n二\\\nreset\n"
                                              "*second\ncheckpage %1,1\nend\n")}},
                        HistoryOptions(), ClickingPlayer());
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.state->vars.num[300], 2);
  EXPECT_EQ(run.state->vars.num[1], 0);
}

// The history view, page by page: the wheel, the keys and the buttons turn the pages, a click
// elsewhere leaves, and the click wait that opened it goes on.
TEST(HistoryView, TurnsPagesAndGivesTheWaitBack) {
  // The pages differ in length: the test glyphs are all the same rectangle.
  const std::string lines = "resettimer\nうえおか\\\nあい\\\nおか@\ngettimer %1\n";
  const std::string input =
      "300 click\n600 click\n"
      "1000 wheel 1\n1200 wheel 1\n1400 wheel 1\n1600 wheel -1\n"
      "1800 key UP\n2000 key DOWN\n"
      "2200 move 635 3\n2400 click\n2600 move 635 475\n2800 click\n"
      "3000 move 10 10\n3100 click\n3400 click\n";
  ShotRun r = RunWithShots(lines, kButtonDefine, input,
                           {900, 1100, 1300, 1500, 1700, 1900, 2100, 2300, 2500, 2700, 2900, 3200}, ButtonFiles());
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  const RgbImage newest = Reference("#FFFF40あい"), older = Reference("#FFFF40うえおか");
  const std::vector<RgbImage>& s = r.shots;
  // Page 1 (the newest): the up button, no down button.
  EXPECT_EQ(Differences(s[1], newest, {kUpBox}), 0);
  EXPECT_TRUE(Filled(s[1], kUpBox, kGreen));
  // Page 2: the down button only; the wheel cannot go further back.
  EXPECT_EQ(Differences(s[2], older, {kDownBox}), 0);
  EXPECT_TRUE(Filled(s[2], kDownBox, kWhite));
  EXPECT_EQ(Differences(s[3], s[2]), 0);
  // The wheel towards the player and the keys.
  EXPECT_EQ(Differences(s[4], s[1]), 0);
  EXPECT_EQ(Differences(s[5], s[2]), 0);
  EXPECT_EQ(Differences(s[6], s[1]), 0);
  // Hovering the up button highlights it; clicking it turns back, and the pointer left there
  // is over no button.
  EXPECT_EQ(Differences(s[7], s[1], {kUpBox}), 0);
  EXPECT_TRUE(Filled(s[7], kUpBox, kRed));
  EXPECT_EQ(Differences(s[8], s[2]), 0);
  EXPECT_EQ(Differences(s[9], s[2], {kDownBox}), 0);
  EXPECT_TRUE(Filled(s[9], kDownBox, kBlue));
  EXPECT_EQ(Differences(s[10], s[1]), 0);
  // Leaving: the screen of the wait comes back, and the wait ends only at the next click.
  EXPECT_EQ(Differences(s[11], s[0]), 0);
  EXPECT_GE(r.run.state->vars.num[1], 3400);
  EXPECT_LE(r.run.state->vars.num[1], 3410);
  EXPECT_EQ(r.run.state->text.lookback_active, 0);
}

// A page is laid out as display text lays it out: lines, ruby, and the history colour.
struct LayoutCase {
  const char* name;
  const char* define_lines;
  const char* page;       // display lines making the page, ending with "\"
  const char* reference;  // the same page as display text in the history colour
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class HistoryViewLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(HistoryViewLayout, ShowsThePageAsItWasShown) {
  const LayoutCase& c = GetParam();
  ShotRun r = RunWithShots(std::string(c.page) + "\nあ@\n", c.define_lines, "300 click\n800 wheel 1\n1500 rclick\n1800 click\n",
                           {1000});
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  // One page: no buttons at all (the stand-ins for the missing default pictures never show).
  EXPECT_EQ(Differences(r.shots[0], Reference(c.reference, c.define_lines)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryViewLayout,
    testing::Values(LayoutCase{"Lines", "", "あい\nうえお\\", "#FFFF40あい\nうえお"},
                    LayoutCase{"Ruby", "rubyon\n", "か(漢字/かんじ)き\\", "#FFFF40か(漢字/かんじ)き"},
                    LayoutCase{"Vertical", "", "tateyoko 1\nあいう\nえお\\", "tateyoko 1\n#FFFF40あいう\nえお"},
                    LayoutCase{"HistoryColour", "lookbackcolor #20C0FF\n", "さし\\", "#20C0FFさし"},
                    LayoutCase{"WrapsAtTheColumnCount", "setwindow 10,10,4,3,20,20,0,2,10,1,1,#333333,0,0,300,200\n",
                               "あいうえおかき\\", "#FFFF40あいうえおかき"}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

// With lookbacksp the buttons are two sprites: shown when their way exists, cell 1 while the
// pointer is over them, hidden again when the view ends.
TEST(HistoryView, SpriteButtons) {
  std::vector<Rgba> up(16 * 8), down(16 * 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      up[static_cast<size_t>(y * 16 + x)] = x < 8 ? Rgba{255, 0, 0} : Rgba{0, 255, 0};
      down[static_cast<size_t>(y * 16 + x)] = x < 8 ? Rgba{0, 0, 255} : Rgba{255, 255, 255};
    }
  const std::map<std::string, std::string> files{{"ub.bmp", MakeBmpFile(16, 8, up)},
                                                 {"db.bmp", MakeBmpFile(16, 8, down)}};
  const Box up_box{600, 10, 607, 17}, down_box{600, 440, 607, 447};
  ShotRun r = RunWithShots("lsph 5,\":c/2,0,3;ub.bmp\",600,10\nlsph 6,\":c/2,0,3;db.bmp\",600,440\n"
                           "resettimer\nあいかき\\\nうえ\\\nおか@\ngettimer %1\n",
                           "lookbacksp 5,6\n", "300 click\n600 click\n1000 wheel 1\n1200 move 603 12\n1400 click\n"
                           "1600 move 10 10\n1800 rclick\n2200 click\n",
                           {900, 1100, 1300, 1500, 1700, 2000}, files);
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  const std::vector<RgbImage>& s = r.shots;
  const RgbImage newest = Reference("#FFFF40うえ"), older = Reference("#FFFF40あいかき");
  EXPECT_EQ(Differences(s[1], newest, {up_box}), 0);
  // The sprites lie under the window, whose #999999 tint takes each byte to 153 / 255 of it.
  const std::vector<uint8_t> red{153, 0, 0}, green{0, 153, 0}, blue{0, 0, 153};
  EXPECT_TRUE(Filled(s[1], up_box, red));
  EXPECT_EQ(Differences(s[2], newest, {up_box}), 0);
  EXPECT_TRUE(Filled(s[2], up_box, green));  // hovered: cell 1
  EXPECT_EQ(Differences(s[3], older, {down_box}), 0);
  EXPECT_TRUE(Filled(s[3], down_box, blue));
  EXPECT_EQ(Differences(s[4], s[3]), 0);
  EXPECT_EQ(Differences(s[5], s[0]), 0);
  EXPECT_EQ(r.run.state->sprites.first[5].visible, 0);
  EXPECT_EQ(r.run.state->sprites.first[6].visible, 0);
  EXPECT_GE(r.run.state->vars.num[1], 2200);
  EXPECT_LE(r.run.state->vars.num[1], 2210);
}

TEST(HistoryView, AHeldKeyTurnsEvery125Ms) {
  // Four pages of different lengths (the test glyphs are all one rectangle); Up held for 200 ms
  // turns at the press and once more 125 ms later: from the newest page to the third newest.
  ShotRun r = RunWithShots("一\\\n二二\\\n三三三\\\n四四四四\\\n五@\n", "",
                           "300 click\n400 click\n500 click\n600 click\n1000 wheel 1\n1200 keydown UP\n"
                           "1400 keyup UP\n1600 rclick\n1800 click\n",
                           {1500});
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  // The stand-ins for the missing default button pictures are 2 x 2 at the window's corners.
  EXPECT_EQ(Differences(r.shots[0], Reference("#FFFF40二二"), {{638, 0, 639, 1}, {638, 478, 639, 479}}), 0);
}

TEST(HistoryView, WheelOverAnEmptyHistoryIsUsedUp) {
  // No page was committed: the wheel shows nothing and does not end the wait.
  ShotRun r = RunWithShots("resettimer\nあ@\ngettimer %1\n", "", "300 wheel 1\n350 wheel 1\n600 click\n", {250, 400});
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  EXPECT_EQ(Differences(r.shots[1], r.shots[0]), 0);
  EXPECT_GE(r.run.state->vars.num[1], 600);
  EXPECT_LE(r.run.state->vars.num[1], 610);
}

TEST(HistoryView, RightClickOpensItWithRlookback) {
  ShotRun r = RunWithShots("resettimer\nあ\\\nい@\ngettimer %1\n", "rlookback\n",
                           "300 click\n800 rclick\n1100 key ESCAPE\n1400 click\n", {1000, 1300});
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  EXPECT_EQ(Differences(r.shots[0], Reference("#FFFF40あ")), 0);
  EXPECT_NE(Differences(r.shots[1], r.shots[0]), 0);  // Escape left the view
  EXPECT_GE(r.run.state->vars.num[1], 1400);
  EXPECT_LE(r.run.state->vars.num[1], 1410);
}

TEST(HistoryView, SystemcallLookbackOpensIt) {
  ShotRun r = RunWithShots("あ\\\nsystemcall lookback\nmov %1,1\n", "", "300 click\n900 rclick\n", {800});
  ASSERT_EQ(r.run.exit_code, 0) << r.run.error;
  EXPECT_EQ(Differences(r.shots[0], Reference("#FFFF40あ")), 0);
  EXPECT_EQ(r.run.state->vars.num[1], 1);
}

TEST(HistoryView, PageTurnPlaysTheLookbackSound) {
  // The sound is asked for at the page turn; this game has no such file.
  ShotRun r = RunWithShots("あ\\\nい\\\nう@\n", "lookbackvoice \"turn.wav\"\n",
                           "300 click\n600 click\n900 wheel 1\n1000 wheel 1\n", {});
  EXPECT_EQ(r.run.error, "ロードエラー: ファイルturn.wavを開けません。");
}

}  // namespace
