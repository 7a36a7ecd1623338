/*
 * Streams a picture through libpng into a string, converting one row at a time. EncodePngRgb24
 * owns the libpng structs and the row buffer, WriteRows drives the encoder, and AppendPngBytes
 * collects the output through the io pointer.
 */
#include "gfx/png_encode.h"

#include <png.h>

#include <vector>

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// libpng reports errors by longjmp; everything with a destructor lives outside this function.
bool WriteRows(png_structp png, png_infop info, const DibImage& picture, std::vector<uint8_t>& row, std::string& out) {
  // An error in a libpng call below returns here with a non-zero value, so this must come before
  // them.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendPngBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < picture.height; ++y) {
    const uint8_t* p = picture.row(y);
    for (int32_t x = 0; x < picture.width; ++x) {
      // PNG stores red first: bytes 10, 20, 30 (blue, green, red) go out as 30, 20, 10.
      row[3 * static_cast<size_t>(x)] = p[3 * x + 2];
      row[3 * static_cast<size_t>(x) + 1] = p[3 * x + 1];
      row[3 * static_cast<size_t>(x) + 2] = p[3 * x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodePngRgb24(const DibImage& picture, std::string& out) {
  out.clear();
  if (picture.empty() || picture.bits_per_pixel() != 24 || picture.width <= 0 || picture.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(3 * static_cast<size_t>(picture.width));
  // A null info skips the encoding but still reaches the destroy call, which frees the write
  // struct.
  const bool ok = info != nullptr && WriteRows(png, info, picture, row, out);
  png_destroy_write_struct(&png, &info);
  // An error midway can leave part of a PNG in out, so it is emptied.
  if (!ok) out.clear();
  return ok;
}
