// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <vector>

#include "gfx/picture_decoders.h"

namespace {

struct JpegErrorManager {
  jpeg_error_mgr base;
  jmp_buf escape;
};

void OnJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->escape, 1); }
void OnJpegMessage(j_common_ptr, int) {}  // warnings and traces are not shown

// What the decoding frame fills; owned by the caller so that an error jumping back into the
// frame releases everything through the caller's destructors.
struct JpegTarget {
  DibImage dib;
  std::vector<uint8_t> row;  // one scanline of CMYK input
};

// Adobe CMYK as stored by most writers is inverted: the byte is 255 - ink.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, int32_t width) {
  for (int32_t x = 0; x < width; ++x) {
    const int k = cmyk[4 * x + 3];
    bgr[3 * x + 0] = static_cast<uint8_t>(cmyk[4 * x + 2] * k / 255);
    bgr[3 * x + 1] = static_cast<uint8_t>(cmyk[4 * x + 1] * k / 255);
    bgr[3 * x + 2] = static_cast<uint8_t>(cmyk[4 * x + 0] * k / 255);
  }
}

bool DecodeInto(const uint8_t* data, size_t size, JpegTarget& target) {
  jpeg_decompress_struct info;
  std::memset(&info, 0, sizeof info);  // so that destroying after an early error is safe
  JpegErrorManager error;
  info.err = jpeg_std_error(&error.base);
  error.base.error_exit = OnJpegError;
  error.base.emit_message = OnJpegMessage;
  if (setjmp(error.escape)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = 512L << 20;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(kMaxPictureDimension) ||
      info.image_height > static_cast<JDIMENSION>(kMaxPictureDimension)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  const int32_t width = static_cast<int32_t>(info.image_width);
  const int32_t height = static_cast<int32_t>(info.image_height);
  if (!AllocateDib(target.dib, width, height, 24)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (cmyk) target.row.resize(static_cast<size_t>(width) * 4);
  jpeg_start_decompress(&info);
  if (static_cast<int32_t>(info.output_width) != width || static_cast<int32_t>(info.output_height) != height ||
      info.output_components != (cmyk ? 4 : 3)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    const int32_t y = static_cast<int32_t>(info.output_scanline);
    uint8_t* dest = target.dib.row(y);
    JSAMPROW rows[1] = {cmyk ? target.row.data() : dest};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    if (cmyk) CmykRowToBgr(target.row.data(), dest, width);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DibImage& out) {
  out = DibImage{};
  if (!data || size == 0) return false;
  JpegTarget target;
  if (!DecodeInto(data, size, target)) return false;
  out = std::move(target.dib);
  return true;
}
