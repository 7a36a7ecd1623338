// The transitions frame by frame over small pictures, with a virtual clock that records every
// frame the routine shows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <random>

#include "gfx/crossfade_rows.h"
#include "gfx/effect_frames.h"
#include "gfx/mul_table.h"
#include "gfx_test_support.h"

namespace {

// Runs the transition routines over in-memory pictures and checks the frames they show, pixel by
// pixel and by the time each was shown. A bench owns the pictures and the clock and hands a
// routine pointers to them plus callbacks for telling time, showing and waiting. The routine draws
// into the window and calls show, which stores a copy of the window with the clock value. The
// tests then compare those copies with the old and new pictures, or with a formula for the step.
// Some routines overwrite the old frame, so tests copy it before the run when they need the
// original afterwards.
struct Frame {
  Surface window;
  uint32_t at = 0;  // clock when it was shown
  PixelRect changed;
};

// Four screen-sized pictures and a pace over a virtual clock: showing a frame takes 1 ms (as a
// message pump with nothing to do), waits jump the clock forward.
struct EffectBench {
  // The run keeps pointers to these four members and the pace callbacks capture this, so a bench
  // has to stay where it was built; a copy would still draw into and time the first one.
  Surface old_frame, new_frame, scratch, window;
  std::vector<Frame> frames;
  uint32_t clock = 1000;
  // Negative means no limit. With 3, the third call of show still records its frame and then
  // returns false, so a cut effect leaves exactly three frames.
  int32_t cut_after = -1;  // the pace ends the effect after this many frames
  EffectRun run;

  // The generator is passed by reference and moves on, so two benches built from one generator get
  // different pictures, while a fresh generator with the same seed repeats them.
  EffectBench(int32_t w, int32_t h, int32_t duration, std::mt19937& rng) {
    for (Surface* p : {&old_frame, &new_frame, &scratch, &window}) *p = MakeSurface(w, h);
    FillRandom(old_frame, rng);
    FillRandom(new_frame, rng);
    // The window starts as a copy of the old frame. A test that repaints the old frame afterwards
    // has to copy it to the window again, or the effect starts over the random picture.
    window = old_frame;
    run.old_frame = &old_frame;
    run.new_frame = &new_frame;
    run.scratch = &scratch;
    run.window = &window;
    run.rect = FullRect(w, h);
    run.duration = duration;
    run.screen_width = w;
    run.screen_height = h;
    run.pace.now = [this] { return clock; };
    // The window is copied by value, so later drawing leaves recorded frames alone. The clock is
    // read before it advances, so a frame carries the time at which showing it began.
    run.pace.show = [this](const PixelRect& changed) {
      frames.push_back(Frame{window, clock, changed});
      ++clock;
      return cut_after < 0 || static_cast<int32_t>(frames.size()) < cut_after;
    };
    run.pace.wait_until = [this](uint32_t since, int64_t ms) {
      // The clock is set to the deadline counted from `since`, so the 1 ms per shown frame does
      // not add up: with since 1000, ms 20 and clock 1001 it becomes 1020. A deadline already
      // passed leaves the clock as it is. The unsigned difference stays right if the clock wraps.
      if (static_cast<int64_t>(static_cast<uint32_t>(clock - since)) < ms) clock = since + static_cast<uint32_t>(ms);
      return true;
    };
  }
  uint32_t Elapsed(const Frame& f, uint32_t start) const { return f.at - start; }
};

// True when every pixel of `picture` outside `rect` equals the pixel of `reference`.
bool SameOutside(const Surface& picture, const Surface& reference, const PixelRect& rect) {
  for (int32_t y = 0; y < picture.dib.height; ++y)
    for (int32_t x = 0; x < picture.dib.width; ++x) {
      // Both corners belong to the rectangle, so {5, 3, 24, 15} covers 20 columns and 13 rows.
      const bool inside = x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
      if (!inside && !(GetPixel(picture, x, y) == GetPixel(reference, x, y))) return false;
    }
  return true;
}

// Compares both pictures at the same coordinates, so the rectangle has to lie within both. An
// empty rectangle counts as equal.
bool SameInside(const Surface& picture, const Surface& reference, const PixelRect& rect) {
  for (int32_t y = rect.y1; y <= rect.y2; ++y)
    for (int32_t x = rect.x1; x <= rect.x2; ++x)
      if (!(GetPixel(picture, x, y) == GetPixel(reference, x, y))) return false;
  return true;
}

TEST(EffectFrames, BlindsBringInOneLineInSixteenPerStep) {
  struct Case {
    bool rows, reverse;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    std::mt19937 rng(7);
    EffectBench b(40, 36, 800, rng);
    const Surface old_frame = b.old_frame;
    // The corner is off the multiples of 16, so the check tells lines counted from the rectangle's
    // edge from lines counted from the screen's edge.
    b.run.rect = PixelRect{3, 2, 37, 33};
    const uint32_t start = b.clock;
    ASSERT_EQ(RunBlinds(b.run, c.rows, c.reverse), EffectEnd::Completed);
    ASSERT_EQ(b.frames.size(), 16u);
    for (int32_t step = 0; step < 16; ++step) {
      const Frame& f = b.frames[static_cast<size_t>(step)];
      // The first frame comes at once and the sixteenth at 750 ms: a step lasts 50 ms, and the
      // last one runs out the remaining time.
      EXPECT_EQ(f.at - start, static_cast<uint32_t>(800 * step / 16)) << step;
      for (int32_t y = 0; y < 36; ++y)
        for (int32_t x = 0; x < 40; ++x) {
          const bool inside = x >= 3 && x <= 37 && y >= 2 && y <= 33;
          const int32_t line = c.rows ? y - 2 : x - 3;
          const int32_t k = line % 16;
          const bool in = inside && (c.reverse ? k >= 15 - step : k <= step);
          ASSERT_EQ(GetPixel(f.window, x, y), in ? GetPixel(b.new_frame, x, y) : GetPixel(old_frame, x, y))
              << "rows " << c.rows << " reverse " << c.reverse << " step " << step << " at " << x << "," << y;
        }
    }
  }
}

TEST(EffectFrames, SweepOn640TakesFortyNineStepsOfAFortyEighthEach) {
  // Forty-nine evenly spaced positions from 0 to 1152 lie 24 lines apart, since 1152 / 48 = 24.
  EXPECT_EQ(SweepSteps(640, false, false).size(), 49u);
  EXPECT_EQ(SweepSteps(640, false, false).back(), 1152);
  EXPECT_EQ(SweepSteps(640, false, true).front(), 1169);
  EXPECT_EQ(SweepSteps(480, true, false).back(), 1008);

  std::mt19937 rng(3);
  EffectBench b(640, 4, 960, rng);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunSweep(b.run, false, false), EffectEnd::Completed);
  ASSERT_EQ(b.frames.size(), 49u);
  EXPECT_EQ(b.frames[1].at - start, 20u);  // 960 / 48
  // 48 * 20 is 960, so the last step falls on the end of the duration itself.
  EXPECT_EQ(b.frames[48].at - start, 48u * 20u);
}

// Each line of the rectangle is brought in exactly once, and by the last step all are in, on
// every screen size (the nominal sweep length falls short on narrow and short screens).
TEST(EffectFrames, SweepsReachTheFarEdgeOnEveryScreenSize) {
  struct Case {
    int32_t w, h;
    bool rows, reverse;
  };
  const Case cases[] = {{640, 3, false, false}, {320, 3, false, false}, {320, 3, false, true}, {400, 3, false, true},
                        {800, 3, false, false}, {3, 480, true, false}, {3, 240, true, false}, {3, 300, true, true},
                        {3, 600, true, true}};
  for (const Case& c : cases) {
    std::mt19937 rng(5);
    EffectBench b(c.w, c.h, 100, rng);
    ASSERT_EQ(RunSweep(b.run, c.rows, c.reverse), EffectEnd::Completed);
    std::vector<int32_t> arrivals(static_cast<size_t>(c.rows ? c.h : c.w), 0);
    // The frame that the next one is compared with, beginning with the old picture. The pointer
    // goes into b.frames, which no longer grows once the routine has returned.
    const Surface* before = &b.old_frame;
    for (const Frame& f : b.frames) {
      for (size_t line = 0; line < arrivals.size(); ++line) {
        // One pixel stands for its whole line: the top one of a column, or the leftmost one of a
        // row.
        const int32_t x = c.rows ? 0 : static_cast<int32_t>(line);
        const int32_t y = c.rows ? static_cast<int32_t>(line) : 0;
        if (!(GetPixel(f.window, x, y) == GetPixel(*before, x, y))) ++arrivals[line];
      }
      before = &f.window;
    }
    EXPECT_TRUE(SameInside(b.frames.back().window, b.new_frame, b.run.rect)) << c.w << "x" << c.h;
    // The bound is at most one, not exactly one, because a random old pixel may happen to equal
    // the new one, and its arrival then goes unseen. That lines do arrive is covered by the
    // comparison of the last frame above.
    for (size_t line = 0; line < arrivals.size(); ++line)
      ASSERT_LE(arrivals[line], 1) << c.w << "x" << c.h << " line " << line;
  }
}

TEST(EffectFrames, CrossfadeAlternatesParityAndRisesToFullWithinItsDuration) {
  std::mt19937 rng(1);
  EffectBench b(10, 6, 1000, rng);
  FillAll(b.old_frame, Bgr{0, 0, 0});
  FillAll(b.new_frame, Bgr{255, 255, 255});
  b.window = b.old_frame;
  // Columns 1 to 8 take up bytes 3 to 26 of a row, which is the range tested below as 3 <= byte <
  // 27.
  b.run.rect = PixelRect{1, 1, 8, 4};  // starts at byte 3: odd
  const uint32_t start = b.clock;
  ASSERT_EQ(RunCrossfade(b.run), EffectEnd::Completed);
  // With old black and new white an updated byte is T(alpha, 255) = alpha.
  int32_t previous_alpha = 0;
  PixelBytes before = b.old_frame.dib.bits;
  for (size_t i = 0; i < b.frames.size(); ++i) {
    const Surface& w = b.frames[i].window;
    // The first frame updates the odd bytes, the second the even ones, and so on by turns. Parity
    // counts from the start of the row, not from the rectangle.
    const int32_t parity = i % 2 == 0 ? 1 : 0;
    // Byte 3 is the first odd byte inside and byte 4 the first even one: parity 1 adds 0 to 3,
    // parity 0 adds 1.
    const int32_t alpha = w.dib.row(1)[3 * 1 + ((parity ^ 1) & 1)];  // first byte of that parity in the rect
    EXPECT_GT(alpha, previous_alpha) << "frame " << i;
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t byte = 0; byte < 30; ++byte) {
        const bool inside = y >= 1 && y <= 4 && byte >= 3 && byte < 27;
        const uint8_t value = w.dib.row(y)[byte];
        // The row's offset in its own buffer locates the same byte in the previous frame's copy,
        // whatever order or stride the rows are stored in.
        const uint8_t was = before[static_cast<size_t>(w.dib.row(y) - w.dib.bits.data()) + static_cast<size_t>(byte)];
        if (inside && byte % 2 == parity)
          ASSERT_EQ(value, alpha) << "frame " << i << " byte " << byte << " row " << y;
        else
          ASSERT_EQ(value, was) << "frame " << i << " byte " << byte << " row " << y;
      }
    previous_alpha = alpha;
    before = w.dib.bits;
  }
  EXPECT_EQ(previous_alpha, 255);
  EXPECT_EQ(b.frames.front().at - start, 0u);
  // The opacity 1 + elapsed * 254 / duration reaches 255 only when elapsed equals the duration, so
  // an earlier last frame would leave the new picture incomplete.
  EXPECT_EQ(b.frames.back().at - start, 1000u);  // the last frame falls on the duration
}

// Frames that take long (here 40 ms each) skip opacity values but do not stretch the effect.
TEST(EffectFrames, SlowFramesKeepTheCrossfadeLength) {
  std::mt19937 rng(2);
  EffectBench b(8, 8, 1000, rng);
  // Replaces the bench's own show, so cut_after has no effect here. The level follows the clock,
  // not the frame count: the second frame, 40 ms in, is due level 1 + 40 * 254 / 1000 = 11.
  b.run.pace.show = [&b](const PixelRect&) {
    b.frames.push_back(Frame{b.window, b.clock, {}});
    b.clock += 40;
    return true;
  };
  const uint32_t start = b.clock;
  ASSERT_EQ(RunCrossfade(b.run), EffectEnd::Completed);
  EXPECT_LE(b.frames.back().at - start, 1000u);
  // A last frame before 960 ms would leave room for another 40 ms frame within the duration.
  // Frames at 0, 40, ... 1000 make 26, and the bound below allows one more.
  EXPECT_GE(b.frames.back().at - start, 960u);
  EXPECT_LE(b.frames.size(), 27u);
}

// Long durations times the screen size pass 32 bits; the step times stay right.
TEST(EffectFrames, StepTimesOfLongEffectsDoNotOverflow) {
  struct Case {
    const char* name;
    std::function<EffectEnd(EffectRun&)> routine;
    int64_t second_step_at;  // ms after the start
  };
  // The largest int32_t, held in 64 bits so that the expected times below are themselves computed
  // without overflow: d * 640 is about 1.37e12. For the sweep it gives d / 48, or 44739242 ms.
  constexpr int64_t d = 2147483647;
  const Case cases[] = {
      {"sweep", [](EffectRun& r) { return RunSweep(r, false, false); }, d * 640 / 30720},
      {"scroll", [](EffectRun& r) { return RunScroll(r, 11); }, d * 640 / 51200},
      {"blinds", [](EffectRun& r) { return RunBlinds(r, false, false); }, d / 16},
      {"mosaic", [](EffectRun& r) { return RunMosaic(r, true); }, d / 10},
  };
  for (const Case& c : cases) {
    std::mt19937 rng(17);
    EffectBench b(640, 4, static_cast<int32_t>(d), rng);
    // Two frames are enough to read the length of one step; the run ends there instead of playing
    // the full duration.
    b.cut_after = 2;
    const uint32_t start = b.clock;
    EXPECT_EQ(c.routine(b.run), EffectEnd::Cut) << c.name;
    ASSERT_EQ(b.frames.size(), 2u) << c.name;
    EXPECT_EQ(static_cast<uint32_t>(b.frames[1].at - start), static_cast<uint32_t>(c.second_step_at)) << c.name;
  }
  // The crossfade's level: 1 + elapsed * 254 / duration, never negative.
  std::mt19937 rng(18);
  EffectBench fade(8, 2, static_cast<int32_t>(d), rng);
  fade.cut_after = 3;
  FillAll(fade.old_frame, Bgr{0, 0, 0});
  FillAll(fade.new_frame, Bgr{255, 255, 255});
  fade.window = fade.old_frame;
  EXPECT_EQ(RunCrossfade(fade.run), EffectEnd::Cut);
  // Frames 1, 2, 3 have opacities 1, 2, 3 on odd, even, odd bytes.
  EXPECT_EQ(fade.frames[2].window.dib.row(0)[1], 3);
  // Byte 0 is even, so the third frame passes it over and it keeps level 2 from the second.
  EXPECT_EQ(fade.frames[2].window.dib.row(0)[0], 2);
  // Level 3 needs elapsed * 254 / d to reach 2, so the time is 2 * d / 254 rounded up, which
  // adding 253 before the division does: 16909321 ms.
  EXPECT_EQ(fade.frames[2].at - fade.frames[0].at, static_cast<uint32_t>((2 * d + 253) / 254));
}

TEST(EffectFrames, CrossfadeKernelsAgreeWithTheBlendFormula) {
  std::mt19937 rng(11);
  // May be null, in which case the scalar kernel alone is checked.
  const CrossfadeRowKernel avx2 = CrossfadeRowAvx2();
  // 31, 32 and 33 lie around the 32 bytes of an AVX2 register, so both the vector part and the
  // leftover tail are exercised. Zero bytes must be accepted too, when the vectors' data() may be
  // null.
  for (size_t bytes : {0u, 1u, 31u, 32u, 33u, 97u, 2400u}) {
    for (int32_t parity : {0, 1}) {
      for (int alpha : {0, 1, 128, 254, 255}) {
        std::vector<uint8_t> fresh(bytes), old_bytes(bytes), out(bytes);
        for (size_t i = 0; i < bytes; ++i) {
          fresh[i] = static_cast<uint8_t>(rng());
          old_bytes[i] = static_cast<uint8_t>(rng());
          out[i] = static_cast<uint8_t>(rng());
        }
        // Starts from the random output, so a kernel that writes to a byte of the other parity is
        // caught. Each product is divided on its own and truncated: with both inputs 1 and alpha
        // 128 the result is 0 + 0 = 0, not 1.
        std::vector<uint8_t> expected = out;
        for (size_t i = 0; i < bytes; ++i)
          if (static_cast<int32_t>(i % 2) == parity)
            expected[i] = static_cast<uint8_t>(fresh[i] * alpha / 255 + old_bytes[i] * (255 - alpha) / 255);
        std::vector<uint8_t> scalar = out;
        CrossfadeRowScalar(scalar.data(), fresh.data(), old_bytes.data(), bytes, parity, static_cast<uint8_t>(alpha));
        ASSERT_EQ(scalar, expected) << bytes << " " << parity << " " << alpha;
        if (avx2) {
          std::vector<uint8_t> vector = out;
          avx2(vector.data(), fresh.data(), old_bytes.data(), bytes, parity, static_cast<uint8_t>(alpha));
          ASSERT_EQ(vector, expected) << bytes << " " << parity << " " << alpha;
        }
      }
    }
  }
}

TEST(EffectFrames, ScrollsStayInsideTheRectangle) {
  for (int32_t kind : {11, 12, 13, 14}) {
    std::mt19937 rng(static_cast<uint32_t>(kind));
    EffectBench b(30, 20, 500, rng);
    const Surface old_frame = b.old_frame;
    b.run.rect = PixelRect{5, 3, 24, 15};  // 20 x 13: no whole number of 8-column or 6-row steps
    ASSERT_EQ(RunScroll(b.run, kind), EffectEnd::Completed);
    const bool horizontal = kind <= 12;
    // Twenty columns in steps of 8 go 8, 16, 20, and thirteen rows in steps of 6 go 6, 12, 13:
    // three frames either way, with a shorter last step.
    EXPECT_EQ(b.frames.size(), horizontal ? 3u : 3u) << kind;
    for (const Frame& f : b.frames) ASSERT_TRUE(SameOutside(f.window, old_frame, b.run.rect)) << kind;
    EXPECT_TRUE(SameInside(b.frames.back().window, b.new_frame, b.run.rect)) << kind;
    // After the first step the first band of the new frame is in at the near edge and the old
    // picture has moved on by one band.
    const Surface& first = b.frames.front().window;
    for (int32_t y = 3; y <= 15; ++y)
      for (int32_t x = 5; x <= 24; ++x) {
        // For kind 11, columns 5 to 12 show the new picture's last eight, 17 to 24, and column 13
        // shows old column 5. Kind 12 mirrors this, with new columns 5 to 12 at 17 to 24. Kinds 13
        // and 14 do the same by rows, six at a time.
        Bgr expected;
        switch (kind) {
          case 11: expected = x < 13 ? GetPixel(b.new_frame, x + 12, y) : GetPixel(old_frame, x - 8, y); break;
          case 12: expected = x > 16 ? GetPixel(b.new_frame, x - 12, y) : GetPixel(old_frame, x + 8, y); break;
          case 13: expected = y < 9 ? GetPixel(b.new_frame, x, y + 7) : GetPixel(old_frame, x, y - 6); break;
          default: expected = y > 9 ? GetPixel(b.new_frame, x, y - 7) : GetPixel(old_frame, x, y + 6); break;
        }
        ASSERT_EQ(GetPixel(first, x, y), expected) << kind << " at " << x << "," << y;
      }
  }
}

TEST(EffectFrames, FullScreenScrollOf640TakesEightyStepsOverTheDuration) {
  std::mt19937 rng(4);
  EffectBench b(640, 2, 800, rng);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunScroll(b.run, 11), EffectEnd::Completed);
  ASSERT_EQ(b.frames.size(), 80u);
  // Eighty steps of 8 columns take 10 ms each and the first is shown at 0, so the eightieth, which
  // completes the picture, comes at 790 rather than 800.
  EXPECT_EQ(b.frames[79].at - start, 790u);
  EXPECT_TRUE(SameInside(b.frames.back().window, b.new_frame, b.run.rect));
}

TEST(EffectFrames, TileMaskRepeatsTheVisibleCell) {
  Surface mask = MakeSurface(6, 2);  // ALPHA: the 3-pixel colour half is the tile
  mask.trans_mode = TransMode::ALPHA;
  // The tile holds 0, 1, 2 over 10, 11, 12. Values ending in 3, 4 or 5 come from the other half,
  // so one of those in the result means the tile was taken too wide.
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 6; ++x) SetPixel(mask, x, y, Bgr{static_cast<uint8_t>(10 * y + x), 0, 0});
  Surface scratch = MakeSurface(8, 5);
  ASSERT_TRUE(TileMask(mask, scratch));
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(GetPixel(scratch, x, y).b, 10 * (y % 2) + x % 3) << x << "," << y;

  Surface empty;
  EXPECT_FALSE(TileMask(empty, scratch));
  Surface narrow = MakeSurface(1, 3);
  narrow.trans_mode = TransMode::ALPHA;  // half of one pixel: nothing visible
  EXPECT_FALSE(TileMask(narrow, scratch));
}

// Mask values by column: 0, 60, 120, 180, 240, 255.
constexpr uint8_t kMaskValues[6] = {0, 60, 120, 180, 240, 255};

// The mask wipes take their mask from the scratch picture, with the value in the blue byte, so
// this has to run before the routine. Columns beyond the sixth repeat the six values.
void FillMaskColumns(Surface& scratch) {
  for (int32_t y = 0; y < scratch.dib.height; ++y)
    for (int32_t x = 0; x < scratch.dib.width; ++x) SetPixel(scratch, x, y, Bgr{kMaskValues[x % 6], 0, 0});
}

TEST(EffectFrames, HardMaskWipeTakesPixelsAsTheThresholdPassesTheirMask) {
  std::mt19937 rng(9);
  EffectBench b(6, 3, 510, rng);
  const Surface old_frame = b.old_frame;
  FillMaskColumns(b.scratch);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunHardMaskWipe(b.run), EffectEnd::Completed);
  ASSERT_FALSE(b.frames.empty());
  for (const Frame& f : b.frames) {
    // The threshold of a frame is 1 + elapsed * 254 / duration.
    const int64_t threshold = 1 + int64_t{f.at - start} * 254 / 510;
    // The threshold stops at 254, so the column with mask 255 still shows the old picture in the
    // last frame, even though the routine reports completion.
    ASSERT_LT(threshold, 255);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 6; ++x)
        ASSERT_EQ(GetPixel(f.window, x, y), kMaskValues[x] <= threshold ? GetPixel(b.new_frame, x, y)
                                                                          : GetPixel(old_frame, x, y))
            << "threshold " << threshold << " at " << x;
  }
  // The threshold rises about once every 2 ms and reaches 254 at 508 ms, so the wipe has to go on
  // nearly to its end.
  EXPECT_GE(b.frames.back().at - start, 505u);
}

TEST(EffectFrames, SoftMaskWipeFadesEachPixelOverTheThresholdsAboveItsMask) {
  std::mt19937 rng(9);
  // 1022 is twice 511, so the threshold rises by one every 2 ms. It has to go well past 255
  // because a pixel needs 255 levels above its own mask to come in fully.
  EffectBench b(6, 2, 1022, rng);
  FillAll(b.old_frame, Bgr{0, 0, 0});
  FillAll(b.new_frame, Bgr{255, 255, 255});
  b.window = b.old_frame;
  FillMaskColumns(b.scratch);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunSoftMaskWipe(b.run), EffectEnd::Completed);
  for (const Frame& f : b.frames) {
    const int64_t threshold = 1 + int64_t{f.at - start} * 511 / 1022;
    ASSERT_LE(threshold, 511);
    for (int32_t x = 0; x < 6; ++x) {
      // At threshold 200, mask 60 gives 140, a partly faded pixel, while mask 240 gives -40 and
      // still shows the old black.
      const int64_t d = threshold - kMaskValues[x];
      const int64_t expected = d > 254 ? 255 : d < 0 ? 0 : d;  // T(d, 255) + T(255 - d, 0) = d
      ASSERT_EQ(GetPixel(f.window, x, 1).g, expected) << "threshold " << threshold << " column " << x;
    }
  }
  // Mask 255 needs threshold 510, which comes at 1018 ms, just before the 1022 ms are over.
  EXPECT_EQ(GetPixel(b.frames.back().window, 5, 0).g, 255);  // even mask 255 is in before the end
}

TEST(EffectFrames, MosaicBlocksStartAtTheBottomLeftAndStayInTheRectangle) {
  std::mt19937 rng(6);
  Surface source = MakeSurface(12, 11);
  FillRandom(source, rng);
  Surface out = MakeSurface(12, 11);
  // Random content in the target makes a write outside the rectangle visible.
  FillRandom(out, rng);
  const Surface before = out;
  const PixelRect rect{2, 1, 10, 9};
  MosaicFrame(out, source, rect, 5);
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x <= 10 && y >= 1 && y <= 9;
      if (!inside) {
        ASSERT_EQ(GetPixel(out, x, y), GetPixel(before, x, y)) << x << "," << y;
        continue;
      }
      // Rows counted from the bottom: row 10 is bottom row 0; blocks cover bottom rows 0-4, 5-9, 10.
      const int32_t bottom_row = 10 - y;
      const int32_t colour_y = 10 - bottom_row / 5 * 5;
      // The grid is tied to the picture, not to the rectangle, so the sampled pixel may lie
      // outside it: (2, 7) takes its colour from (0, 10), left of and below the rectangle.
      ASSERT_EQ(GetPixel(out, x, y), GetPixel(source, x / 5 * 5, colour_y)) << x << "," << y;
    }
}

TEST(EffectFrames, MosaicOutGrowsBlocksAndMosaicInShrinksThem) {
  struct Case {
    int32_t width;
    bool in;
    std::vector<int32_t> blocks;
    uint32_t last_at;
  };
  // On the 640 screen a block size lasts a tenth of the 1000 ms, so the sixth frame comes at 500.
  // On the 320 screen it lasts two tenths, so the fifth comes at 800.
  const Case cases[] = {{640, false, {5, 10, 20, 40, 80, 160}, 500},
                        {640, true, {160, 80, 40, 20, 10, 5}, 500},
                        {320, false, {5, 10, 20, 40, 80}, 800}};
  for (const Case& c : cases) {
    std::mt19937 rng(8);
    EffectBench b(c.width, 170, 1000, rng);
    // The routine leaves its last mosaic in the old frame, so the expected pictures have to be
    // built from a copy made beforehand.
    const Surface old_frame = b.old_frame;
    const uint32_t start = b.clock;
    ASSERT_EQ(RunMosaic(b.run, c.in), EffectEnd::Completed);
    ASSERT_EQ(b.frames.size(), c.blocks.size());
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      Surface expected = old_frame;
      MosaicFrame(expected, c.in ? b.new_frame : old_frame, b.run.rect, c.blocks[i]);
      ASSERT_EQ(FirstDifference(b.frames[i].window.dib.bits, expected.dib.bits), -1) << c.width << " frame " << i;
    }
    EXPECT_EQ(b.frames.back().at - start, c.last_at);
    EXPECT_EQ(FirstDifference(b.old_frame.dib.bits, b.frames.back().window.dib.bits), -1);  // old keeps the last mosaic
  }
}

TEST(EffectFrames, HoldShowsTheOldFrameForTheDuration) {
  std::mt19937 rng(12);
  EffectBench b(8, 8, 300, rng);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunHold(b.run), EffectEnd::Completed);
  ASSERT_EQ(b.frames.size(), 10u);
  for (const Frame& f : b.frames) ASSERT_EQ(FirstDifference(f.window.dib.bits, b.old_frame.dib.bits), -1);
  // Ten frames, 30 ms apart from 0, put the last at 270; the hold then lasts out the 300 ms.
  EXPECT_EQ(b.frames.back().at - start, 270u);
  EXPECT_EQ(FirstDifference(b.scratch.dib.bits, b.old_frame.dib.bits), -1);
}

TEST(EffectFrames, FlushoutZoomsBrightensAndEndsWhite) {
  std::mt19937 rng(13);
  EffectBench b(64, 48, 540, rng);
  // Flat colours look the same at any zoom, so the sums below test the brightening and blending
  // alone.
  FillAll(b.old_frame, Bgr{10, 100, 250});
  FillAll(b.new_frame, Bgr{0, 50, 200});
  Surface background = MakeSurface(64, 48);
  const uint32_t start = b.clock;
  ASSERT_EQ(RunFlushout(b.run, background), EffectEnd::Completed);
  ASSERT_EQ(b.frames.size(), 29u);  // 28 zoom frames and the white one
  // Frame 1 (i = 4): the scratch is old + 32 capped, laid over new with opacity 64.
  const Bgr first = GetPixel(b.frames[0].window, 30, 20);
  // 10 + 32 = 42 is laid over the new blue 0. The weights 64 and 191 add up to 255. Red would be
  // 250 + 32 = 282 and is capped at 255.
  EXPECT_EQ(first.b, MulTableAt(42, 64) + MulTableAt(0, 191));
  EXPECT_EQ(first.g, MulTableAt(132, 64) + MulTableAt(50, 191));
  EXPECT_EQ(first.r, MulTableAt(255, 64) + MulTableAt(200, 191));
  EXPECT_EQ(b.frames[27].at - start, 540u);  // frame k at k * 540 / 27
  // The routine whitens its working pictures along with the window; the bottom-right pixel is the
  // sample for each of the four.
  for (const Surface* white : {&b.old_frame, &b.new_frame, &background, &b.frames.back().window})
    EXPECT_EQ(GetPixel(*white, 63, 47), (Bgr{255, 255, 255}));
}

TEST(EffectFrames, FlushoutStretchesTheCentreOfTheOldFrame) {
  std::mt19937 rng(14);
  EffectBench b(64, 48, 27, rng);
  // A black new frame adds nothing to the blend, so what is left is the zoomed, brightened old
  // frame at weight 64.
  FillAll(b.new_frame, Bgr{0, 0, 0});
  Surface background = MakeSurface(64, 48);
  const Surface old_frame = b.old_frame;
  ASSERT_EQ(RunFlushout(b.run, background), EffectEnd::Completed);
  // i = 4: source x = 32 - 96 / 4 = 8, width 48; y = 24 - 72 / 4 = 6, height 36.
  for (int32_t y : {0, 17, 47})
    for (int32_t x : {0, 5, 63}) {
      // The 48 x 36 source area is spread over 64 x 48 with truncating division: x = 63 reads
      // column 8 + 47 = 55, and y = 47 reads row 6 + 35 = 41.
      const Bgr o = GetPixel(old_frame, 8 + x * 48 / 64, 6 + y * 36 / 48);
      const Bgr got = GetPixel(b.frames[0].window, x, y);
      EXPECT_EQ(got.b, MulTableAt(std::min(255, o.b + 32), 64)) << x << "," << y;
      EXPECT_EQ(got.r, MulTableAt(std::min(255, o.r + 32), 64)) << x << "," << y;
    }
}

// The test module wipes the new frame in from the left or right in as many steps as its
// parameter says; what it draws reaches the window only through the host's show.
TEST(EffectFrames, ModuleDrawsThroughTheViewsAndTheHost) {
  void* module = dlopen(MORVANE_TEST_EFFECT_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  void* entry = dlsym(module, "Effect");
  ASSERT_NE(entry, nullptr);
  std::mt19937 rng(16);
  EffectBench b(20, 6, 400, rng);
  const Surface old_frame = b.old_frame;
  b.run.rect = PixelRect{2, 1, 17, 4};
  const uint32_t start = b.clock;
  // "r2" asks for two steps from the right. The rectangle is 16 columns wide, so the first step
  // brings in 8 of them, from 17 - 8 + 1 = 10 up to 17.
  ASSERT_EQ(RunEffectModule(b.run, entry, "r2"), EffectEnd::Completed);
  ASSERT_EQ(b.frames.size(), 2u);
  EXPECT_EQ(b.frames[0].changed, (PixelRect{10, 1, 17, 4}));
  // The module waits until 400 * 1 / 2 ms after its start between the two frames.
  EXPECT_EQ(b.frames[1].at - start, 200u);
  PixelRect right_half{10, 1, 17, 4};
  EXPECT_TRUE(SameInside(b.frames[0].window, b.new_frame, right_half));
  EXPECT_TRUE(SameOutside(b.frames[0].window, old_frame, right_half));
  EXPECT_TRUE(SameInside(b.frames[1].window, b.new_frame, b.run.rect));

  EffectBench cut(20, 6, 400, rng);
  // The first show returns false, so the module returns 1 before its first wait, and the host side
  // reports that as Cut.
  cut.cut_after = 1;
  EXPECT_EQ(RunEffectModule(cut.run, entry, "5"), EffectEnd::Cut);
  EXPECT_EQ(cut.frames.size(), 1u);
  // The entry point lies inside the module, so it may be closed only after the last run that uses
  // it.
  dlclose(module);
}

// A pace that says stop ends every routine after that frame.
TEST(EffectFrames, EveryRoutineEndsWhenThePaceSaysSo) {
  const std::vector<std::pair<const char*, std::function<EffectEnd(EffectRun&)>>> routines = {
      {"blinds", [](EffectRun& r) { return RunBlinds(r, false, false); }},
      {"sweep", [](EffectRun& r) { return RunSweep(r, true, true); }},
      {"crossfade", [](EffectRun& r) { return RunCrossfade(r); }},
      {"scroll", [](EffectRun& r) { return RunScroll(r, 12); }},
      {"hard mask", [](EffectRun& r) { return RunHardMaskWipe(r); }},
      {"soft mask", [](EffectRun& r) { return RunSoftMaskWipe(r); }},
      {"mosaic", [](EffectRun& r) { return RunMosaic(r, true); }},
      {"hold", [](EffectRun& r) { return RunHold(r); }},
  };
  for (const auto& [name, routine] : routines) {
    std::mt19937 rng(15);
    // A new bench for each routine, since some of them change the pictures they are given.
    EffectBench b(64, 48, 1000, rng);
    // Gives the two mask wipes a known mask. Three frames in, their threshold is still far below
    // 128, so they must show frames even while no pixel changes.
    FillAll(b.scratch, Bgr{128, 0, 0});
    b.cut_after = 3;
    EXPECT_EQ(routine(b.run), EffectEnd::Cut) << name;
    EXPECT_EQ(b.frames.size(), 3u) << name;
  }
}

}  // namespace
