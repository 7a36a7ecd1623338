// Cell animation at the animation tick, and the area a turned sprite dirties.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/blit_transformed.h"
#include "gfx/cell_animation.h"
#include "gfx/sprite_area.h"
#include "gfx_test_support.h"

namespace {

Surface Animated(int32_t cells, int32_t delay, int32_t loop_mode) {
  Surface s;
  s.dib.bits.assign(4, 0);  // the animation never looks at the pixels
  s.cells = cells;
  s.cell_delay = delay;
  s.loop_mode = loop_mode;
  s.animation_start = 0;
  return s;
}

// Ticks every ms from 1 to `until`; returns the cell after each change.
std::vector<int32_t> CellsOverTime(Surface& s, uint32_t until) {
  std::vector<int32_t> cells{s.cell};
  for (uint32_t now = 1; now <= until; ++now)
    if (StepCellAnimation(s, now)) cells.push_back(s.cell);
  return cells;
}

TEST(CellAnimation, LoopModesRepeatStopAndBounce) {
  struct Case {
    int32_t loop_mode;
    std::vector<int32_t> cells;
  };
  const Case cases[] = {{0, {0, 1, 2, 0, 1, 2, 0}},
                        {1, {0, 1, 2}},
                        {2, {0, 1, 2, 1, 0, 1, 2}},
                        {3, {0}}};
  for (const Case& c : cases) {
    Surface s = Animated(3, 100, c.loop_mode);
    EXPECT_EQ(CellsOverTime(s, 606), c.cells) << "loop mode " << c.loop_mode;
  }
  // Changes come when strictly more than the delay has passed.
  Surface s = Animated(3, 100, 0);
  EXPECT_FALSE(StepCellAnimation(s, 100));
  EXPECT_TRUE(StepCellAnimation(s, 101));
  EXPECT_EQ(s.animation_start, 101u);
}

TEST(CellAnimation, PerCellDelaysComeFromTheTable) {
  Surface s = Animated(3, kPerCellDelays, 0);
  s.delay_table = {10, 50, 20};
  std::vector<uint32_t> at;
  for (uint32_t now = 1; now <= 200; ++now)
    if (StepCellAnimation(s, now)) at.push_back(now);
  EXPECT_EQ(at, (std::vector<uint32_t>{11, 62, 83, 94, 145, 166, 177}));
  // A table with no entry for the cell does not animate.
  Surface short_table = Animated(3, kPerCellDelays, 0);
  short_table.delay_table = {10};
  short_table.cell = 1;
  EXPECT_FALSE(StepCellAnimation(short_table, 1000));
}

TEST(CellAnimation, PicturesThatMustNotAnimateStayPut) {
  struct Case {
    const char* name;
    int32_t cells, delay, loop_mode;
  };
  const Case cases[] = {{"zero cells", 0, 100, 0},        {"one cell", 1, 100, 0},
                        {"zero delay", 3, 0, 0},           {"negative delay", 3, -5, 0},
                        {"text picture", 3, 16777215, 3},  {"never delay, mode 0", 3, 16777215, 0},
                        {"no animation", 3, kNoAnimationDelay, 0}};
  for (const Case& c : cases) {
    Surface s = Animated(c.cells, c.delay, c.loop_mode);
    EXPECT_FALSE(StepCellAnimation(s, 4000000000u)) << c.name;
    EXPECT_EQ(s.cell, 0) << c.name;
  }
}

TEST(CellAnimation, TimeDifferencesAreUnsignedAcrossTheClockWrap) {
  Surface s = Animated(2, 100, 0);
  s.animation_start = 0xFFFFFF00u;
  EXPECT_FALSE(StepCellAnimation(s, 0xFFFFFF50u));
  EXPECT_TRUE(StepCellAnimation(s, 0x00000020u));  // 0x120 ms later
  EXPECT_EQ(s.cell, 1);
}

TEST(CellAnimation, CellsOutsideThePictureAndLargeStepsAreBroughtInside) {
  Surface bounce = Animated(2, 10, 2);
  bounce.animation_step = 3;
  EXPECT_TRUE(StepCellAnimation(bounce, 11));  // 0 + 3 is outside: turns back to 0 - 3, held at 0
  EXPECT_EQ(bounce.cell, 0);
  EXPECT_EQ(bounce.animation_step, -3);
  EXPECT_TRUE(StepCellAnimation(bounce, 22));
  EXPECT_EQ(bounce.cell, 1);  // 0 - 3 outside again: 0 + 3 held at 1

  Surface beyond = Animated(3, 100, 0);
  beyond.cell = 7;
  EXPECT_TRUE(StepCellAnimation(beyond, 5));  // too early to move on, but the cell is clamped
  EXPECT_EQ(beyond.cell, 2);
  beyond.cell = -4;
  EXPECT_TRUE(StepCellAnimation(beyond, 6));
  EXPECT_EQ(beyond.cell, 0);
}

// Everything the rotated blit draws lies inside the area, at any scale and angle.
TEST(SpriteArea, CoversEveryPixelTheRotatedBlitDraws) {
  struct Case {
    int32_t w, h, scale_x, scale_y, angle;
  };
  const Case cases[] = {{10, 6, 100, 100, 0}, {10, 6, 100, 100, 45}, {9, 7, 250, 130, 33},
                        {5, 5, 33, 33, 90},   {12, 4, -150, 80, 200}, {1, 1, 100, 100, 10}};
  for (const Case& c : cases) {
    Surface sprite = MakeSurface(c.w, c.h);
    FillAll(sprite, Bgr{200, 200, 200});
    Surface screen = MakeSurface(120, 120);
    DrawSurfaceRotated(sprite, screen, 60, 60, c.scale_x, c.scale_y, c.angle, 0);
    const PixelRect area = RotatedSpriteArea(sprite, 60, 60, c.scale_x, c.scale_y);
    for (int32_t y = 0; y < 120; ++y)
      for (int32_t x = 0; x < 120; ++x) {
        if (GetPixel(screen, x, y) == Bgr{}) continue;
        ASSERT_TRUE(x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2)
            << c.w << "x" << c.h << " scale " << c.scale_x << "," << c.scale_y << " angle " << c.angle << " at "
            << x << "," << y;
      }
  }
}

TEST(SpriteArea, GrowsWithTheScaleAndHoldsHugeOnes) {
  Surface sprite = MakeSurface(40, 30);
  const PixelRect normal = RotatedSpriteArea(sprite, 100, 100, 100, 100);
  const PixelRect doubled = RotatedSpriteArea(sprite, 100, 100, 200, 200);
  EXPECT_EQ(normal, (PixelRect{74, 74, 126, 126}));  // half the diagonal is 25, plus 1
  EXPECT_EQ(doubled, (PixelRect{49, 49, 151, 151}));
  const PixelRect huge = RotatedSpriteArea(sprite, 2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(huge.x2, INT32_MAX);
  EXPECT_EQ(huge.y1, INT32_MIN);
  EXPECT_LE(huge.x1, huge.x2);
}

}  // namespace
