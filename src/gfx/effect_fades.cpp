// The effects that blend or pick pixel by pixel: the crossfade, the two mask wipes and the
// zoom-and-whiteout of flushout.
#include <algorithm>
#include <vector>

#include "gfx/blit_plain.h"
#include "gfx/crossfade_rows.h"
#include "gfx/effect_frames.h"
#include "gfx/effect_pixels.h"
#include "gfx/mul_table.h"

// Blends one step into out. Parity counts bytes, not pixels, so neighbouring channels of a pixel
// change in alternate frames. It is first converted to the rectangle's own offsets: with x1 = 5
// the first byte lies at 15, which is odd, so parity 1 becomes 0 for the kernel.
void CrossfadeFrame(Surface& out, const Surface& new_frame, const Surface& old_frame, const PixelRect& rect,
                    int32_t parity, uint8_t alpha) {
  const CrossfadeRowKernel kernel = CrossfadeRow();
  const size_t bytes = 3 * static_cast<size_t>(RectWidth(rect));
  // Rows start at even offsets (the stride is a multiple of 4), so a byte's parity in the pixel
  // memory is its parity in the row; the rectangle's first byte is at 3 * x1.
  const int32_t first_parity = (parity ^ (3 * rect.x1)) & 1;
  for (int32_t y = rect.y1; y <= rect.y2; ++y)
    kernel(PixelAt(out, rect.x1, y), PixelAt(new_frame, rect.x1, y), PixelAt(old_frame, rect.x1, y), bytes,
           first_parity, alpha);
}

EffectEnd RunCrossfade(EffectRun& run) {
  // The frames build on each other (each keeps the other parity's bytes of the one before), from
  // the old frame. Nothing else writes the window image while the effect runs, so the frames are
  // built in it directly, which spares copying every frame there from the scratch surface.
  CopyArea(*run.scratch, *run.old_frame, FullRect(run.screen_width, run.screen_height));
  // Each frame writes half of the bytes, so the window must hold the old frame first; otherwise
  // the first frame would show whatever was there before in the other half.
  CopyArea(*run.window, *run.old_frame, run.rect);
  const uint32_t start = run.pace.now();
  int64_t alpha = 1;
  int32_t parity = 1;
  for (;;) {
    CrossfadeFrame(*run.window, *run.new_frame, *run.old_frame, run.rect, parity, static_cast<uint8_t>(alpha));
    if (!run.pace.show(run.rect)) return EffectEnd::Cut;
    // The frame at 255 finishes one parity only. The other bytes keep their last blend until
    // PerformEffect copies the new frame over the rectangle.
    if (alpha == 255) return EffectEnd::Completed;
    alpha = NextEffectLevel(run, start, alpha, 255);
    if (alpha < 0) return EffectEnd::Cut;
    // The loop ends at exactly 255, and the cast to uint8_t would wrap a higher level, 260 to 4.
    if (alpha > 254) alpha = 255;
    parity ^= 1;
  }
}

bool TileMask(const Surface& mask, Surface& scratch) {
  const int32_t tile_width = VisibleCellWidth(mask);
  const int32_t tile_height = mask.dib.height;
  const int32_t depth = mask.dib.bits_per_pixel();
  // A tile size of 0 has to be refused here: it would divide by zero in the row lookup and keep
  // the column loop from advancing.
  if (!HasPicture(mask) || tile_width <= 0 || tile_height <= 0 || (depth != 24 && depth != 8)) return false;
  const int32_t width = scratch.dib.width;
  std::vector<uint8_t> tile_row(3 * static_cast<size_t>(tile_width));
  for (int32_t y = 0; y < scratch.dib.height; ++y) {
    const uint8_t* source = mask.dib.row(y % tile_height);
    if (depth == 8) {  // through the palette, as drawing the picture would
      for (int32_t x = 0; x < tile_width; ++x) {
        // Entries are 4 bytes long, so index 2 starts at byte 8. An index beyond the palette gives
        // black.
        const size_t entry = 4 * static_cast<size_t>(source[x]);
        for (int c = 0; c < 3; ++c)
          tile_row[3 * static_cast<size_t>(x) + c] = entry + 3 <= mask.dib.palette.size() ? mask.dib.palette[entry + c] : 0;
      }
      source = tile_row.data();
    }
    uint8_t* row = PixelAt(scratch, 0, y);
    // The last tile is cut at the right edge: a 256-pixel tile on a 640-pixel row copies 256, 256
    // and 128 pixels.
    for (int32_t x = 0; x < width; x += tile_width)
      std::memcpy(row + 3 * static_cast<size_t>(x), source, 3 * static_cast<size_t>(std::min(tile_width, width - x)));
  }
  return true;
}

// Switches whole pixels to the new frame as the threshold rises past their mask value. The old
// frame is changed in place and holds the picture so far, and the mask in the scratch surface is
// used up. Pixels with mask 255 are not reached here; PerformEffect's final copy brings them in.
EffectEnd RunHardMaskWipe(EffectRun& run) {
  const PixelRect& r = run.rect;
  const uint32_t start = run.pace.now();
  for (int64_t threshold = 1; threshold < 255;) {
    for (int32_t y = r.y1; y <= r.y2; ++y) {
      uint8_t* mask = PixelAt(*run.scratch, r.x1, y);
      uint8_t* old_pixel = PixelAt(*run.old_frame, r.x1, y);
      const uint8_t* new_pixel = PixelAt(*run.new_frame, r.x1, y);
      for (int32_t x = r.x1; x <= r.x2; ++x, mask += 3, old_pixel += 3, new_pixel += 3) {
        // The first byte of the mask pixel, its blue, decides for all three channels.
        if (*mask > threshold) continue;
        std::memcpy(old_pixel, new_pixel, 3);
        *mask = 255;  // done: never compared again below 255
      }
    }
    CopyArea(*run.window, *run.old_frame, r);
    if (!run.pace.show(r)) return EffectEnd::Cut;
    threshold = NextEffectLevel(run, start, threshold, 255);
    if (threshold < 0) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

EffectEnd RunSoftMaskWipe(EffectRun& run) {
  const PixelRect& r = run.rect;
  const int32_t width = RectWidth(r);
  // Blends are written into the old frame, so each step needs the untouched pixels to start from;
  // blending the result again would compound the steps.
  Surface saved;
  // Without the copy the wipe is left out, and PerformEffect goes straight on to show the new
  // frame.
  if (!CreateSurface(saved, run.old_frame->dib.width, run.old_frame->dib.height, 24)) return EffectEnd::Completed;
  CopyArea(saved, *run.old_frame, r);
  std::vector<uint8_t> done(static_cast<size_t>(width) * static_cast<size_t>(RectHeight(r)), 0);
  const uint32_t start = run.pace.now();
  // Each pixel takes 255 levels counted from its own mask value, so mask 0 is finished at 255 and
  // mask 255 at 510.
  for (int64_t threshold = 1; threshold <= 511;) {
    for (int32_t y = r.y1; y <= r.y2; ++y) {
      const uint8_t* mask = PixelAt(*run.scratch, r.x1, y);
      uint8_t* old_pixel = PixelAt(*run.old_frame, r.x1, y);
      const uint8_t* new_pixel = PixelAt(*run.new_frame, r.x1, y);
      const uint8_t* saved_pixel = PixelAt(saved, r.x1, y);
      uint8_t* done_flag = &done[static_cast<size_t>(y - r.y1) * static_cast<size_t>(width)];
      for (int32_t x = 0; x < width; ++x, mask += 3, old_pixel += 3, new_pixel += 3, saved_pixel += 3) {
        if (done_flag[x]) continue;
        // How far this pixel's own fade has come. With mask 100, threshold 151 gives 51, a fifth
        // of the new pixel; at 355 it gives 255 and the new pixel is copied. Below 0 the fade has
        // not begun.
        const int64_t d = threshold - *mask;
        if (d > 254) {
          std::memcpy(old_pixel, new_pixel, 3);
          done_flag[x] = 1;
        } else if (d >= 0) {
          for (int c = 0; c < 3; ++c)
            old_pixel[c] = static_cast<uint8_t>(MulTableAt(static_cast<uint32_t>(d), new_pixel[c]) +
                                                MulTableAt(static_cast<uint32_t>(255 - d), saved_pixel[c]));
        }
      }
    }
    CopyArea(*run.window, *run.old_frame, r);
    if (!run.pace.show(r)) return EffectEnd::Cut;
    threshold = NextEffectLevel(run, start, threshold, 512);
    if (threshold < 0) return EffectEnd::Cut;
  }
  return EffectEnd::Completed;
}

EffectEnd RunFlushout(EffectRun& run, Surface& background) {
  const int32_t w = run.screen_width;
  const int32_t h = run.screen_height;
  const PixelRect screen = FullRect(w, h);
  Surface& scratch = *run.scratch;
  CopyArea(scratch, *run.window, screen);
  const ScreenSize size{w, h};
  const uint32_t start = run.pace.now();
  EffectEnd end = EffectEnd::Completed;
  // Step 3 would show the full frame, so the zoom starts at 4. With w = 640, step 4 stretches 480
  // columns starting at 80, and step 31 stretches 61 starting at 290.
  for (int32_t i = 4; i <= 31; ++i) {
    // The centre of the old frame, 3/i of the screen across, stretched over the whole scratch.
    const int64_t sx = w / 2 - (3 * w / 2) / i;
    const int64_t sy = h / 2 - (3 * h / 2) / i;
    const int64_t sw = 3 * w / i;
    const int64_t sh = 3 * h / i;
    const uint32_t brighten = 8 * static_cast<uint32_t>(i);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* source = PixelAt(*run.old_frame, 0, static_cast<int32_t>(sy + y * sh / h));
      uint8_t* out = PixelAt(scratch, 0, y);
      for (int32_t x = 0; x < w; ++x, out += 3) {
        // Nearest-pixel sampling: x * sw / w stays below sw, so the column remains inside the
        // chosen centre part.
        const uint8_t* p = source + 3 * (sx + x * sw / w);
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, p[c] + brighten));
      }
    }
    const TransMode mode = scratch.trans_mode;
    const int32_t alpha = scratch.alpha;
    scratch.trans_mode = TransMode::COPY;
    // Each step is laid over the new frame at alpha 64, so that frame gathers the steps and loses
    // its own content. The settings are restored because the scratch surface is shared with other
    // effects.
    scratch.alpha = 64;
    DrawSurface(size, scratch, *run.new_frame, nullptr, 0, 0);
    scratch.trans_mode = mode;
    scratch.alpha = alpha;
    CopyArea(*run.window, *run.new_frame, screen);
    if (!run.pace.show(screen)) {
      end = EffectEnd::Cut;
      break;
    }
    // Due times count from the common start, so a slow step does not delay the later ones: with
    // 2700 ms, step 4 is due at 100 and step 5 at 200.
    if (!WaitForStep(run, start, int64_t{run.duration} * (i - 3) / 27)) {
      end = EffectEnd::Cut;
      break;
    }
  }
  if (background.dib.bits_per_pixel() != 24 || background.dib.width != w || background.dib.height != h)
    CreateSurface(background, w, h, 24);
  // Reached after a cut as well, so both frames and the background end up white either way.
  for (Surface* white : {run.old_frame, run.new_frame, &background}) std::fill(white->dib.bits.begin(), white->dib.bits.end(), 255);
  CopyArea(*run.window, *run.new_frame, screen);
  run.pace.show(screen);
  return end;
}
