/*
 * Decodes the first image of a GIF held in memory into a 24-bit picture the size of the GIF's
 * logical screen. The screen is filled with the background colour, records are walked up to the
 * first image while its transparent index is picked up, and the image is then drawn on top at its
 * own offset. Later images are not read. After a failure the output may already be allocated and
 * filled, so it counts only when true is returned.
 */
#include "gfx/gif_decoder.h"

#include <gif_lib.h>

#include <cstring>
#include <vector>

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t position = 0;
};

// Near the end of the data this returns fewer bytes than asked, which giflib takes as a read
// error. `position` never passes `size`, so the subtraction cannot wrap.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int length) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(length < 0 ? 0 : length), r->size - r->position);
  std::memcpy(buffer, r->data + r->position, n);
  r->position += n;
  return static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

// Both sides are checked before the product, which is made in 64 bits.
bool SizeUsable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxDibDimension && height <= kMaxDibDimension &&
         width * height * 3 <= kMaxDibBytes;
}

bool DrawFirstImage(GifFileType* gif, int transparent, DibImage& out) {
  if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
  const GifImageDesc& desc = gif->Image;
  // The image's own colour map takes precedence over the screen's.
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr || !SizeUsable(desc.Width, desc.Height)) return false;
  std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
  // All lines are decoded before one is drawn, so a truncated image leaves only the background in
  // `out`.
  std::vector<std::vector<GifPixelType>> rows(static_cast<size_t>(desc.Height));
  for (auto& row : rows) {
    if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
    row = line;
  }
  // Interlaced pictures arrive in four passes: rows 0, 8, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
  std::vector<int> order;
  if (desc.Interlace) {
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < desc.Height; y += steps[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < desc.Height; ++y) order.push_back(y);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    // The i-th line decoded belongs at row order[i]: for an interlaced height of 10 the order is
    // 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, so the third line goes to row 4.
    const int64_t y = int64_t{desc.Top} + order[i];
    if (y < 0 || y >= out.height) continue;
    uint8_t* d = out.row(static_cast<int32_t>(y));
    for (int x = 0; x < desc.Width; ++x) {
      const int64_t dx = int64_t{desc.Left} + x;
      const int index = rows[i][static_cast<size_t>(x)];
      // Skipped pixels keep the background, including those whose index has no entry in the map.
      if (dx < 0 || dx >= out.width || index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      d[3 * dx] = c.Blue;
      d[3 * dx + 1] = c.Green;
      d[3 * dx + 2] = c.Red;
    }
  }
  return true;
}

}  // namespace

bool DecodeGifFirstFrame(const uint8_t* data, size_t size, DibImage& out) {
  // Declared before the closer, so the reader outlives the giflib handle that points to it.
  Reader reader{data, size};
  int error = 0;
  GifCloser closer{DGifOpen(&reader, ReadBytes, &error)};
  GifFileType* gif = closer.gif;
  if (gif == nullptr || !SizeUsable(gif->SWidth, gif->SHeight)) return false;
  if (!AllocateDib(out, gif->SWidth, gif->SHeight, 24)) return false;
  if (gif->SColorMap != nullptr && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
    const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
    for (int32_t y = 0; y < out.height; ++y) {
      uint8_t* d = out.row(y);
      for (int32_t x = 0; x < out.width; ++x) {
        d[3 * x] = c.Blue;
        d[3 * x + 1] = c.Green;
        d[3 * x + 2] = c.Red;
      }
    }
  }
  // Pixel indexes are 0 to 255, so -1 matches none.
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DrawFirstImage(gif, transparent, out);
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // block[0] is the length of the data after it, so at least 4 is needed before block[4] may be
    // read.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0) transparent = block[4];
    // The remaining sub-blocks must be consumed, or the next record type would be read from the
    // middle of the extension.
    while (block != nullptr)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
}
