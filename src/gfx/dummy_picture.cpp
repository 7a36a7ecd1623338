/*
 * Builds a white 24-bit picture, has the system's glyph source draw the name into a coverage map,
 * and turns that coverage into grey values.
 */
#include "gfx/dummy_picture.h"

#include <algorithm>

#include "platform/glyph_source.h"
#include "platform/sjis.h"

bool MakeDummyPicture(const std::string& name_sjis, DibImage& out) {
  if (!AllocateDib(out, kDummyPictureWidth, kDummyPictureHeight, 24)) return false;
  std::fill(out.bits.begin(), out.bits.end(), uint8_t{255});
  GlyphFont font;
  font.face_sjis = Utf8ToSjis("ＭＳ ゴシック");
  font.height = 100;
  font.width = 50;
  font.weight = 1000;
  CoverageMap ink;
  ink.Reset(kDummyPictureWidth, kDummyPictureHeight);
  // A failure drops the white picture too, so the caller gets no picture without lettering.
  if (!SystemGlyphSource().DrawText(font, name_sjis, 0, 180, ink)) {
    out = DibImage{};
    return false;
  }
  for (int32_t y = 0; y < out.height; ++y) {
    uint8_t* row = out.row(y);
    const uint8_t* cover = ink.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(ink.width);
    // Coverage is inverted: 0 stays white, 255 turns black, 100 gives 155 in all three channels.
    for (int32_t x = 0; x < out.width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<uint8_t>(255 - cover[x]);
  }
  return true;
}
