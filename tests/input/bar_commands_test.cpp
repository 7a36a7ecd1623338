// Bars and printed numbers: what they draw into the frame, how a change and the clear commands
// show at the next display update, and the refused values.
#include <gtest/gtest.h>

#include "input_test_support.h"
#include "script/game_cases.h"

namespace {

// Bgr lists blue first while the script's #rrggbb lists red first, so #ff0000 is compared with {0,
// 0, 255}.
constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kRed{0, 0, 255};

TEST(Bars, FillTheirShareOfTheWidth) {
  // The arguments run slot 0, value 50, left 10, top 20, full width 100, height 4, maximum 200,
  // colour. The bar reaches the window with the print that follows.
  GameRun run = RunWithInput("bar 0,50,10,20,100,4,200,#ff0000\nprint 1\n", "");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  // 100 x 50 / 200 = 25 pixels wide, 4 high.
  EXPECT_EQ(WindowPixel(run, 10, 20), kRed);
  // The covered area is columns 10 to 34 and rows 20 to 23. This is its last corner, and the next
  // three points lie one pixel past the right, bottom and left edges.
  EXPECT_EQ(WindowPixel(run, 34, 23), kRed);
  EXPECT_EQ(WindowPixel(run, 35, 20), kBlack);
  EXPECT_EQ(WindowPixel(run, 10, 24), kBlack);
  EXPECT_EQ(WindowPixel(run, 9, 20), kBlack);
}

TEST(Bars, ChangesAndClearsShowAtTheNextUpdate) {
  struct Case {
    const char* name;
    const char* lines;
    Bgr at_12_20, at_60_20;
  };
  // Both points are in row 20. After the shrink the bar is 100 x 10 / 100 = 10 pixels wide,
  // columns 10 to 19, so x = 12 stays red while x = 60 must return to the background. In the last
  // case slot 0 is set after slot 1 and slot 1 still covers it: the slot number decides the order,
  // not the time of the command.
  const Case cases[] = {
      {"MaximumZeroDrawsNothing", "bar 0,50,10,20,100,4,0,#ff0000\nprint 1\n", kBlack, kBlack},
      {"NegativeValueDrawsNothing", "bar 0,-5,10,20,100,4,10,#ff0000\nprint 1\n", kBlack, kBlack},
      {"ShrinkUncoversTheOldPart", "bar 0,100,10,20,100,4,100,#ff0000\nprint 1\nbar 0,10,10,20,100,4,100,#ff0000\nprint 1\n",
       kRed, kBlack},
      {"BarclearFreesEverySlot", "bar 0,100,10,20,100,4,100,#ff0000\nbar 99,100,10,40,100,4,100,#ff0000\nprint 1\n"
                                 "barclear\nprint 1\n",
       kBlack, kBlack},
      {"LaterSlotsDrawOnTop", "bar 1,100,10,20,100,4,100,#0000ff\nbar 0,100,10,20,100,4,100,#ff0000\nprint 1\n",
       Bgr{255, 0, 0}, Bgr{255, 0, 0}},
  };
  for (const Case& c : cases) {
    GameRun run = RunWithInput(c.lines, "");
    ASSERT_EQ(run.exit_code, 0) << c.name << ": " << run.error;
    EXPECT_EQ(WindowPixel(run, 12, 20), c.at_12_20) << c.name;
    EXPECT_EQ(WindowPixel(run, 60, 20), c.at_60_20) << c.name;
  }
}

// The inked pixels of a digit cell; every one in the number's colour (green here) alone.
int32_t InkedPixels(const GameRun& run, int32_t x, int32_t y, int32_t w, int32_t h) {
  int32_t inked = 0;
  for (int32_t yy = y; yy < y + h; ++yy) {
    for (int32_t xx = x; xx < x + w; ++xx) {
      const Bgr p = WindowPixel(run, xx, yy);
      // Blue and red must be zero in background pixels too, so the area has to lie on black. These
      // checks do not stop the count.
      EXPECT_EQ(p.b, 0);
      EXPECT_EQ(p.r, 0);
      inked += p.g != 0;
    }
  }
  return inked;
}

TEST(PrintedNumbers, RightAlignedInThreeCells) {
  // The number 5 has its left edge at 100 and cells of 10 x 20, so its three cells start at x =
  // 100, 110 and 120 and the digit belongs in the last.
  GameRun run = RunWithInput("prnum 0,5,100,100,10,20,#00ff00\nprint 1\n", "");
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(InkedPixels(run, 100, 100, 20, 20), 0);  // "  5": two blank cells
  EXPECT_GT(InkedPixels(run, 120, 100, 10, 20), 0);
  EXPECT_EQ(InkedPixels(run, 130, 100, 10, 20), 0);  // nothing past the third cell
  GameRun full = RunWithInput("prnum 7,123,100,100,10,20,#00ff00\nprint 1\n", "");
  for (int32_t k = 0; k < 3; ++k) EXPECT_GT(InkedPixels(full, 100 + 10 * k, 100, 10, 20), 0) << k;
  GameRun cleared = RunWithInput("prnum 7,123,100,100,10,20,#00ff00\nprint 1\nprnumclear\nprint 1\n", "");
  EXPECT_EQ(InkedPixels(cleared, 100, 100, 30, 20), 0);
}

TEST(PrintedNumbers, DrawnTheSameWhateverAreaIsComposed) {
  // A second update of part of the number must leave it as the first drew it.
  GameRun once = RunWithInput("prnum 0,888,100,100,10,20,#00ff00\nprint 1\n", "");
  // The bar is 1 x 1 / 1 = 1 pixel at (105, 105), inside the first digit's cell, so the second
  // print has a change to show there.
  GameRun twice = RunWithInput("prnum 0,888,100,100,10,20,#00ff00\nprint 1\nbar 0,1,105,105,1,1,1,#000000\nprint 1\n", "");
  ASSERT_EQ(twice.exit_code, 0) << twice.error;
  for (int32_t y = 100; y < 120; ++y)
    for (int32_t x = 100; x < 130; ++x)
      ASSERT_EQ(WindowPixel(once, x, y), WindowPixel(twice, x, y)) << x << "," << y;
}

TEST(BarsAndNumbers, RefuseIndicesAndValuesOutOfRange) {
  // Each row gives a name, the script, the expected variables and the expected error. The values
  // sit just outside the limits; 999 is the largest number that three digit cells can hold.
  RunCases({
      {"BarIndex", "bar 100,1,0,0,1,1,1,#ffffff\n", "", "エラー: barの番号100は0から99までです。"},
      {"BarNegativeIndex", "bar -1,1,0,0,1,1,1,#ffffff\n", "", "エラー: barの番号-1は0から99までです。"},
      {"PrnumIndex", "prnum 100,1,0,0,1,1,#ffffff\n", "", "エラー: prnumの番号100は0から99までです。"},
      {"PrnumThousand", "prnum 0,1000,0,0,1,1,#ffffff\n", "", "エラー: prnumの数値1000は0から999までです。"},
      {"PrnumNegative", "prnum 0,-1,0,0,1,1,#ffffff\n", "", "エラー: prnumの数値-1は0から999までです。"},
  });
}

}  // namespace
