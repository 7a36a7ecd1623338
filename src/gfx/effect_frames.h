#pragma once
// The built-in transitions, frame by frame, over plain Surfaces. Each routine brings the new
// frame into the window image over a rectangle in its own way; the common steps around them
// (the effect table, speed settings, skip and click cuts, the final copy and the pause) are in
// gfx/effect.cpp.
//
// Time and the window are reached only through EffectPace, so the routines run the same with the
// engine's clock and message pump as with a test's virtual clock that records every frame.
//
// "Wait until t" below means: sleep until t ms have passed since the step began.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/pixel_rect.h"
#include "gfx/surface.h"

struct EffectPace {
  // The millisecond clock.
  std::function<uint32_t()> now;
  // The area of the window image changed: show it and pump messages. False ends the effect now.
  std::function<bool(const PixelRect& changed)> show;
  // Sleeps, pumping messages, until `ms` have passed since `since`. False ends the effect now.
  std::function<bool(uint32_t since, int64_t ms)> wait_until;
};

// One running effect. Every picture is 24-bit and screen-sized; `rect` lies inside the screen and
// is not empty; `duration` is above 0.
struct EffectRun {
  Surface* old_frame = nullptr;  // the ScreenBuffer: the frame being replaced
  Surface* new_frame = nullptr;  // the CompositionBuffer: the frame being brought in
  Surface* scratch = nullptr;    // the ScratchSurface
  Surface* window = nullptr;     // the window's own image
  PixelRect rect;
  int32_t duration = 0;
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  EffectPace pace;
};

// Whether the routine ran all its frames or was ended early by the pace.
enum class EffectEnd { Completed, Cut };

// Kinds 2-5: 16 steps; step k brings in every 16th column (kinds 2, 3) or row (4, 5), starting
// at the rectangle's left edge or top edge + k; k runs up (2, 4) or down (3, 5).
EffectEnd RunBlinds(EffectRun& run, bool rows, bool reverse);

// Kinds 6-9: staggered sweeps of 24 columns (6, 7) or rows (8, 9) 23 pixels apart, running to
// the right or downward (6, 8) or back (7, 9). The last step always reaches the far edge.
EffectEnd RunSweep(EffectRun& run, bool rows, bool reverse);
// The step positions p of a sweep over `extent` screen pixels, in order.
std::vector<int32_t> SweepSteps(int32_t extent, bool rows, bool reverse);

// Kind 10: the crossfade, updating the bytes of one parity per frame.
EffectEnd RunCrossfade(EffectRun& run);
// One crossfade frame over the rectangle: for each byte whose position in the row has the given
// parity, out = T(alpha, new) + T(255 - alpha, old); the other bytes of out are kept.
void CrossfadeFrame(Surface& out, const Surface& new_frame, const Surface& old_frame, const PixelRect& rect,
                    int32_t parity, uint8_t alpha);

// Kinds 11-14: the new frame scrolls in from the left (11), right (12), top (13) or bottom (14),
// inside the rectangle, 8 columns or 6 rows a step.
EffectEnd RunScroll(EffectRun& run, int32_t kind);

// Tiles the mask picture over the whole scratch surface from (0, 0) in steps of its visible cell
// width and its height. False (scratch untouched) when the mask has no pixels to tile.
bool TileMask(const Surface& mask, Surface& scratch);
// Kind 15: pixels whose mask value (first byte of the tiled scratch) is at most a rising
// threshold are copied from new into old.
EffectEnd RunHardMaskWipe(EffectRun& run);
// Kind 18: pixels fade in as the threshold passes their mask value, over 255 steps of threshold.
EffectEnd RunSoftMaskWipe(EffectRun& run);

// Kinds 16 and 17: the old frame breaks into ever larger blocks (16, which leaves the coarsest
// mosaic in old and on the window) or the new frame comes out of ever smaller ones (17). Pixels
// outside the rectangle are never written.
EffectEnd RunMosaic(EffectRun& run, bool mosaic_in);
// Fills the rectangle of `out` with blocks of `source`: the block grid starts at the picture's
// bottom-left corner and each block takes the colour of its bottom-left pixel.
void MosaicFrame(Surface& out, const Surface& source, const PixelRect& rect, int32_t block);

// Kind 90: the old frame is held in the window for the duration.
EffectEnd RunHold(EffectRun& run);

// The zoom-and-whiteout of flushout and yugami: 28 frames, each the centre of old stretched over
// the whole scratch, brightened, and laid over new with opacity 64. Ends with old, new and the
// background white.
EffectEnd RunFlushout(EffectRun& run, Surface& background);

// Kind 99: an effect module's entry, called once with views of the window, old and new, the
// rectangle, the module's parameter text and the duration; the pace is offered to it as its host.
// Completed unless the pace ended it.
EffectEnd RunEffectModule(EffectRun& run, void* entry, const std::string& parameter);
