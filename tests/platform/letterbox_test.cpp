#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, FitsWithTheAspectRatioKept) {
  struct Case {
    int32_t sw, sh, ww, wh;
    LetterboxRect expected;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},      // same size
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}},  // wide screen: bars left and right
      {640, 480, 1280, 1024, {0, 32, 1280, 960}},    // tall screen: bars above and below
      {800, 600, 1366, 768, {171, 0, 1024, 768}},   // odd spare width split with the extra pixel on the right
      {320, 240, 100, 100, {0, 12, 100, 75}},        // shrinking
      {640, 480, 0, 0, {0, 0, 0, 0}},                // minimised window
  };
  for (const Case& c : cases) {
    LetterboxRect box = FitLetterbox(c.sw, c.sh, c.ww, c.wh);
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " in " << c.ww << "x" << c.wh);
    EXPECT_EQ(box.x, c.expected.x);
    EXPECT_EQ(box.y, c.expected.y);
    EXPECT_EQ(box.width, c.expected.width);
    EXPECT_EQ(box.height, c.expected.height);
  }
}

TEST(Letterbox, MapsWindowPositionsToSurfacePixels) {
  // Scale 2.25 with 240-pixel bars; a window pixel belongs to the surface pixel under its centre.
  LetterboxRect box = FitLetterbox(640, 480, 1920, 1080);
  struct Case {
    int32_t wx, wy, sx, sy;
  };
  const Case cases[] = {
      {240, 0, 0, 0},          // top-left of the picture
      {241, 1, 0, 0},          // centre 1.5 / 2.25 = 0.67: still the first pixel
      {242, 2, 1, 1},          // centre 2.5 / 2.25 = 1.11: the second
      {1679, 1079, 639, 479},  // bottom-right of the picture
      {960, 540, 320, 240},    // centre
      {10, 500, 0, 222},       // left bar: clamped to the left edge
      {1900, 500, 639, 222},   // right bar
      {-50, -50, 0, 0},        // outside the window (a drag)
      {5000, 5000, 639, 479},
  };
  for (const Case& c : cases) {
    int32_t sx = -1, sy = -1;
    WindowToSurface(box, 640, 480, c.wx, c.wy, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.wx << "," << c.wy;
    EXPECT_EQ(sy, c.sy) << c.wx << "," << c.wy;
  }
}

TEST(Letterbox, SurfaceToWindowLandsBackOnTheSamePixel) {
  struct Case {
    int32_t sw, sh, ww, wh;
  };
  const Case cases[] = {{640, 480, 1920, 1080}, {800, 600, 1366, 768}, {640, 480, 640, 480}, {320, 240, 1000, 1000}};
  for (const Case& c : cases) {
    LetterboxRect box = FitLetterbox(c.sw, c.sh, c.ww, c.wh);
    for (int32_t sx : {0, 1, 2, 100, c.sw / 2, c.sw - 1}) {
      for (int32_t sy : {0, 1, c.sh - 1}) {
        int32_t wx = 0, wy = 0, back_x = -1, back_y = -1;
        SurfaceToWindow(box, c.sw, c.sh, sx, sy, wx, wy);
        EXPECT_GE(wx, box.x);
        EXPECT_LT(wx, box.x + box.width);
        EXPECT_GE(wy, box.y);
        EXPECT_LT(wy, box.y + box.height);
        WindowToSurface(box, c.sw, c.sh, wx, wy, back_x, back_y);
        EXPECT_EQ(back_x, sx) << c.ww << "x" << c.wh;
        EXPECT_EQ(back_y, sy) << c.ww << "x" << c.wh;
      }
    }
  }
}

}  // namespace
