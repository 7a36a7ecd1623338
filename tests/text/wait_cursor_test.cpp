// The wait cursor on a small screen: where it goes, how its cells move on, and that the screen
// under it comes back exactly, also at the edges of the screen.
#include "text/wait_cursor.h"

#include <gtest/gtest.h>

#include <random>

#include "app/engine_state.h"
#include "gfx/gfx_test_support.h"
#include "gfx/window_image.h"

namespace {

const Bgr kCellColours[3] = {{0, 0, 200}, {0, 200, 0}, {200, 0, 0}};

struct CursorScreen {
  EngineState s;
  PixelBytes original;

  // A 40 x 30 screen of random pixels; cursor 0 has three 4 x 4 cells (red, green, blue) drawn
  // as they are, 100 ms a cell.
  explicit CursorScreen(int32_t loop_mode, int32_t cells = 3) {
    s.screen = {40, 30};
    s.scene.screen_buffer = MakeSurface(40, 30);
    std::mt19937 rng(7);
    FillRandom(s.scene.screen_buffer, rng);
    original = s.scene.screen_buffer.dib.bits;
    ResetWindowImage(s);
    Surface& p = s.wait_cursor.cursors[0].picture;
    p = MakeSurface(4 * cells, 4);
    for (int32_t cell = 0; cell < cells; ++cell)
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) SetPixel(p, 4 * cell + x, y, kCellColours[cell % 3]);
    p.cells = cells;
    p.cell_delay = 100;
    p.loop_mode = loop_mode;
    p.trans_mode = TransMode::COPY;
    p.animation_start = 0;
  }
  Bgr Screen(int32_t x, int32_t y) { return GetPixel(s.scene.screen_buffer, x, y); }
  Bgr Window(int32_t x, int32_t y) { return GetPixel(s.window_image.image, x, y); }
};

// The cell shown at each step, as its colour index; -1 when the step drew nothing new.
std::vector<int32_t> CellsShown(CursorScreen& c, int32_t steps) {
  std::vector<int32_t> shown;
  BeginCursorWait(c.s, 1, 10, 10);
  for (int32_t i = 1; i <= steps; ++i) {
    const PixelBytes before = c.s.scene.screen_buffer.dib.bits;
    AnimateWaitCursor(c.s, 1, static_cast<uint32_t>(101 * i));
    if (c.s.scene.screen_buffer.dib.bits == before && i > 1) {
      shown.push_back(-1);
      continue;
    }
    int32_t index = -1;
    for (int32_t k = 0; k < 3; ++k)
      if (c.Screen(11, 11) == kCellColours[k]) index = k;
    shown.push_back(index);
  }
  return shown;
}

TEST(WaitCursor, CellsFollowTheLoopMode) {
  CursorScreen repeat(0), once(1), bounce(2);
  EXPECT_EQ(CellsShown(repeat, 5), (std::vector<int32_t>{1, 2, 0, 1, 2}));
  EXPECT_EQ(CellsShown(once, 4), (std::vector<int32_t>{1, 2, -1, -1}));
  EXPECT_EQ(CellsShown(bounce, 6), (std::vector<int32_t>{1, 2, 1, 0, 1, 2}));
}

TEST(WaitCursor, MovesOnOnlyAfterMoreThanItsDelay) {
  CursorScreen c(0);
  BeginCursorWait(c.s, 1, 10, 10);
  AnimateWaitCursor(c.s, 1, 100);  // exactly the delay: not yet
  EXPECT_EQ(c.s.scene.screen_buffer.dib.bits, c.original);
  AnimateWaitCursor(c.s, 1, 101);
  EXPECT_EQ(c.Screen(10, 10), kCellColours[1]);
  EXPECT_EQ(c.Window(13, 13), kCellColours[1]);  // shown in the window at once
  AnimateWaitCursor(c.s, 1, 200);
  EXPECT_EQ(c.Screen(10, 10), kCellColours[1]);
}

TEST(WaitCursor, OneCellCursorNeverShows) {
  CursorScreen c(0, 1);
  BeginCursorWait(c.s, 1, 10, 10);
  for (uint32_t t = 0; t < 1000; t += 50) AnimateWaitCursor(c.s, 1, t);
  EndCursorWait(c.s);
  EXPECT_EQ(c.s.scene.screen_buffer.dib.bits, c.original);
}

TEST(WaitCursor, RelativeOffsetsAddToTheTextPositionAbsoluteOnesDoNot) {
  CursorScreen c(0);
  c.s.wait_cursor.cursors[0].offset_x = 5;
  c.s.wait_cursor.cursors[0].offset_y = -3;
  BeginCursorWait(c.s, 1, 10, 10);
  EXPECT_EQ(c.s.wait_cursor.x, 15);
  EXPECT_EQ(c.s.wait_cursor.y, 7);
  c.s.wait_cursor.cursors[0].relative = 0;
  BeginCursorWait(c.s, 1, 10, 10);
  EXPECT_EQ(c.s.wait_cursor.x, 5);
  EXPECT_EQ(c.s.wait_cursor.y, -3);
  // The page wait uses the second cursor.
  c.s.wait_cursor.cursors[1].offset_x = 1;
  BeginCursorWait(c.s, 2, 10, 10);
  EXPECT_EQ(c.s.wait_cursor.x, 11);
}

struct EdgeCase {
  const char* name;
  int32_t x, y;             // cursor position
  int32_t inside_x, inside_y;  // a screen pixel the cursor covers, or -1
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class WaitCursorEdges : public testing::TestWithParam<EdgeCase> {};

// The block kept under the cursor is cut to the screen: nothing outside the screen is read or
// written, the visible part of the cursor shows, and the screen comes back exactly.
TEST_P(WaitCursorEdges, KeepsAndRestoresOnlyTheScreen) {
  const EdgeCase& e = GetParam();
  CursorScreen c(0);
  c.s.wait_cursor.cursors[0].relative = 0;
  c.s.wait_cursor.cursors[0].offset_x = e.x;
  c.s.wait_cursor.cursors[0].offset_y = e.y;
  BeginCursorWait(c.s, 1, 0, 0);
  for (uint32_t t = 101; t < 1000; t += 101) AnimateWaitCursor(c.s, 1, t);
  if (e.inside_x >= 0) {
    const Bgr shown = c.Screen(e.inside_x, e.inside_y);
    EXPECT_TRUE(shown == kCellColours[0] || shown == kCellColours[1] || shown == kCellColours[2]) << shown;
    EXPECT_EQ(c.Window(e.inside_x, e.inside_y), shown);
  }
  EndCursorWait(c.s);
  EXPECT_EQ(FirstDifference(c.s.scene.screen_buffer.dib.bits, c.original), -1);
  if (e.inside_x >= 0) {
    EXPECT_EQ(c.Window(e.inside_x, e.inside_y), c.Screen(e.inside_x, e.inside_y));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WaitCursorEdges,
                         testing::Values(EdgeCase{"BottomRightCorner", 38, 28, 39, 29},
                                         EdgeCase{"TopLeftBeyondTheEdge", -2, -3, 0, 0},
                                         EdgeCase{"RightEdgeOnly", 37, 10, 39, 13},
                                         EdgeCase{"WhollyOutside", 45, 40, -1, -1},
                                         EdgeCase{"FarOutside", 2147483000, -2147483000, -1, -1}),
                         [](const testing::TestParamInfo<EdgeCase>& p) { return std::string(p.param.name); });

}  // namespace
