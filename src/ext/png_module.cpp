/*
 * Offers PNG reading as a built-in module with two functions that share g_picture. PngGetInfo
 * decodes the whole picture to 32-bit pixels and reports its size, so the caller can provide a
 * buffer; PngLoad then writes the picture there as bottom-up 24-bit rows and drops the decoded
 * copy. The calls have to come in that order. In split mode the output is twice as wide and holds
 * colour and an inverted alpha mask side by side in each cell.
 */
#include "ext/png_module.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "gfx/dib_image.h"
#include "platform/files.h"
#include "platform/native_modules.h"

namespace {

// The picture read by the last PngGetInfo, kept for the PngLoad that follows it.
struct PngPicture {
  // Set after a complete decode and cleared by PngLoad, so one decode serves one load.
  bool ready = false;
  int32_t width = 0;
  int32_t height = 0;
  int32_t split = 0;
  // Kept at 1 or more, because PngLoad divides by it.
  int32_t cells = 1;
  std::vector<uint8_t> bgra;  // width * height * 4, top row first
};

// There is a single slot: a second PngGetInfo discards a picture that has not been loaded yet.
PngPicture g_picture;

struct ReadContext {
  const ReadOnlyFile* file;
  // Starts at the caller's offset, so the PNG may lie inside a larger file.
  int64_t position;
};

void ReadFromFile(png_structp png, png_bytep out, png_size_t length) {
  auto* context = static_cast<ReadContext*>(png_get_io_ptr(png));
  // png_error does not return; it goes through OnPngError back to the setjmp in DecodePng.
  if (!context->file->ReadAt(context->position, out, length)) png_error(png, "unexpected end of file");
  context->position += static_cast<int64_t>(length);
}

// libpng requires that an error handler never returns, hence the jump.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Measures the 24-bit output of PngLoad, not the BGRA buffer; split doubles the width.
int64_t OutputBytes(int32_t width, int32_t height, int32_t split) {
  return DibStride(24, split ? 2 * width : width) * height;
}

// Decodes the PNG into out.bgra. Every object that must be released lives outside the setjmp
// frame (in `out` and in the caller), so a decoding error jumping back here leaks nothing.
bool DecodePng(ReadContext& context, int32_t split, PngPicture& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Errors raised by libpng or by the checks below arrive here, and the half-filled pixels are
  // thrown away.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.bgra.clear();
    return false;
  }
  png_set_read_fn(png, &context, ReadFromFile);
  // These limits have to be set before png_read_info, which already parses the header and the
  // chunks ahead of the image data. The chunk limit is 8 MiB.
  png_set_user_limits(png, kMaxPngDimension, kMaxPngDimension);
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The dimension tests come first, so the casts and the doubling in OutputBytes only see bounded
  // values. All of this precedes the pixel allocation.
  if (width == 0 || height == 0 || width > static_cast<png_uint_32>(kMaxPngDimension) ||
      height > static_cast<png_uint_32>(kMaxPngDimension) ||
      OutputBytes(static_cast<int32_t>(width), static_cast<int32_t>(height), split) > kMaxDibBytes)
    png_error(png, "unusable size");

  // The transformations below bring every colour type to 8-bit blue, green, red, alpha. Palettes
  // and small grey depths are expanded, tRNS becomes alpha and 16-bit samples are cut to 8. A
  // picture without alpha gets 255, which WriteMask turns into 0.
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_strip_16(png);
  if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // no effect when the picture has an alpha channel
  // Has to precede png_read_update_info. An interlaced picture needs several passes over the same
  // rows, each adding pixels to what the earlier ones left.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The rows below are spaced at width * 4 bytes, so any other row length would write past its
  // row.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row layout");

  out.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out.bgra.data() + static_cast<size_t>(y) * width * 4, nullptr);
  // Reads up to the end chunk, so a file cut off right after its last row still fails.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  return true;
}

int32_t PngGetInfo(int32_t* width, int32_t* height, const char* path, int32_t offset, int32_t split, int32_t cells) {
  // Reset before the arguments are checked, so after a failed call PngLoad cannot return an older
  // picture.
  g_picture = PngPicture{};
  if (!width || !height || !path || offset < 0) return 0;
  ReadOnlyFile file;
  if (!file.Open(path)) return 0;
  ReadContext context{&file, offset};
  g_picture.split = split ? 1 : 0;
  g_picture.cells = cells > 0 ? cells : 1;
  if (!DecodePng(context, g_picture.split, g_picture)) {
    g_picture = PngPicture{};
    return 0;
  }
  g_picture.ready = true;
  *width = g_picture.width;
  *height = g_picture.height;
  return 1;
}

void WritePixel(uint8_t* q, const uint8_t* bgra) {
  q[0] = bgra[0];
  q[1] = bgra[1];
  q[2] = bgra[2];
}

void WriteMask(uint8_t* q, const uint8_t* bgra) {
  // Inverts alpha: an opaque pixel (255) gives mask 0, a fully transparent one (0) gives 255.
  const uint8_t mask = static_cast<uint8_t>(255 - bgra[3]);
  q[0] = q[1] = q[2] = mask;
}

// The buffer must hold the 24-bit stride times the height, with the width doubled if PngGetInfo
// was called with split.
int32_t PngLoad(uint8_t* bits) {
  if (!g_picture.ready || !bits) return 0;
  const PngPicture& p = g_picture;
  const int32_t out_width = p.split ? 2 * p.width : p.width;
  const size_t stride = static_cast<size_t>(DibStride(24, out_width));
  // Split layout: the engine sees cells of out_width / cells columns, the left half colour and
  // the right half mask; each holds the matching columns of the PNG's own cell.
  const int32_t out_cell = out_width / p.cells;
  // For width 10 and 3 cells, out_width is 20, out_cell 6, and half and source_cell are both 3.
  // The divisions round down, so the PNG's last column is not copied and output columns 18 and 19
  // are not written.
  const int32_t half = out_cell / 2;
  const int32_t source_cell = p.width / p.cells;
  const int32_t copied = std::min(half, source_cell);
  for (int32_t y = 0; y < p.height; ++y) {
    const uint8_t* src = p.bgra.data() + static_cast<size_t>(y) * p.width * 4;
    // Rows are flipped: the PNG's top row goes to the last row of the buffer.
    uint8_t* row = bits + stride * static_cast<size_t>(p.height - 1 - y);
    if (!p.split) {
      for (int32_t x = 0; x < p.width; ++x) WritePixel(row + 3 * x, src + 4 * x);
      continue;
    }
    for (int32_t c = 0; c < p.cells; ++c)
      for (int32_t x = 0; x < copied; ++x) {
        // With those numbers, the first pixel of cell 1 is source column 3; its colour goes to
        // output column 6 and its mask to column 9.
        const uint8_t* s = src + 4 * (c * source_cell + x);
        WritePixel(row + 3 * (c * out_cell + x), s);
        WriteMask(row + 3 * (c * out_cell + half + x), s);
      }
  }
  // Frees the pixels, so a second PngLoad returns 0 until PngGetInfo succeeds again.
  g_picture = PngPicture{};
  return 1;
}

}  // namespace

void RegisterPngModule() {
  // The functions are registered as untyped pointers, so a change to their parameters is not
  // caught by the compiler at the calling side.
  RegisterBuiltinModule("mvpng.dll", {{"PngGetInfo", reinterpret_cast<void*>(&PngGetInfo)},
                                      {"PngLoad", reinterpret_cast<void*>(&PngLoad)}});
}
