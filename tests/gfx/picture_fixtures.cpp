/*
 * Builds picture files in memory and returns their bytes as strings, so tests need no stored
 * images. BMP pixels are copied into a DibImage and passed to EncodeBmp, while PNG and JPEG go
 * through libpng and libjpeg with output directed to memory. The two JPEG entry styles, per-pixel
 * and uniform, share one compressor and differ in the callback that fills a row. Callers must
 * supply at least w * h pixels or indices, because sizes are not checked.
 */
#include <algorithm>
#include "gfx/picture_fixtures.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

#include "gfx/bmp_codec.h"

std::vector<Rgba> Solid(int32_t w, int32_t h, Rgba colour) { return std::vector<Rgba>(static_cast<size_t>(w) * h, colour); }

std::string MakeBmpFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels) {
  DibImage dib;
  // A fixture that cannot be built stops the test program, so no test goes on with a bad file.
  if (!AllocateDib(dib, w, h, 24)) std::abort();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y) * w + x];
      uint8_t* q = dib.row(y) + 3 * x;
      q[0] = p.b;
      q[1] = p.g;
      q[2] = p.r;
    }
  return EncodeBmp(dib);
}

std::string MakeBmp8File(int32_t w, int32_t h, const std::vector<uint8_t>& indices, const std::vector<Rgba>& palette) {
  DibImage dib;
  if (!AllocateDib(dib, w, h, 8)) std::abort();
  // Palette entries take 4 bytes, blue first; the fourth is left as allocated. Entries beyond 256
  // are ignored.
  for (size_t i = 0; i < palette.size() && i < 256; ++i) {
    dib.palette[4 * i] = palette[i].b;
    dib.palette[4 * i + 1] = palette[i].g;
    dib.palette[4 * i + 2] = palette[i].r;
  }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) dib.row(y)[x] = indices[static_cast<size_t>(y) * w + x];
  return EncodeBmp(dib);
}

namespace {

// libpng calls this repeatedly with pieces of the file, so it must append. The io pointer is the
// string given to png_set_write_fn.
void AppendPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

std::string MakePngFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels, bool with_alpha) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this must be set before the writing calls that
  // can fail.
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, AppendPngData, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               with_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Sized for RGBA; without alpha only the first 3 * w bytes are filled and read.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int32_t y = 0; y < h; ++y) {
    size_t k = 0;
    for (int32_t x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y) * w + x];
      row[k++] = p.r;
      row[k++] = p.g;
      row[k++] = p.b;
      if (with_alpha) row[k++] = p.a;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string MakePngRaw(int32_t w, int32_t h, const PngLayout& layout, const std::vector<std::string>& rows) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, AppendPngData, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), layout.bit_depth, layout.colour_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // libpng wants colours and transparency apart: colours go to PLTE and alphas to tRNS. Both must
  // be set before png_write_info writes the header chunks.
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  for (const Rgba& p : layout.palette) {
    palette.push_back({p.r, p.g, p.b});
    alpha.push_back(p.a);
  }
  if (!palette.empty()) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  png_write_info(png, info);
  // png_write_image takes the whole picture at once and makes the repeated passes that Adam7
  // needs. It reads h pointers, so rows must have h entries, each long enough for the packed row.
  std::vector<png_bytep> pointers;
  for (const std::string& row : rows) pointers.push_back(reinterpret_cast<png_bytep>(const_cast<char*>(row.data())));
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// Compresses h rows of w pixels; fill_row writes the samples of row y (components per pixel).
template <class FillRow>
std::string CompressJpeg(int32_t w, int32_t h, J_COLOR_SPACE space, int components, int quality, bool full_chroma,
                         FillRow fill_row) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  // Starting from null and 0 makes libjpeg allocate and grow the buffer itself; the caller then
  // owns it, hence the free below.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on in_color_space, so that is set first. The sampling factors are changed
  // afterwards, or this call would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // No chroma subsampling, so that flat colours come back within a step or two.
  if (full_chroma)
    for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * static_cast<size_t>(components));
  // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
  while (info.next_scanline < info.image_height) {
    fill_row(static_cast<int32_t>(info.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing flushes the last data and sets the final buffer and size, so the copy into the
  // string has to wait until after it.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// Repeats one pixel's components over the picture, at quality 100. Default chroma sampling is
// harmless here because neighbouring pixels are equal.
std::string UniformJpeg(int32_t w, int32_t h, J_COLOR_SPACE space, int components, const uint8_t* pixel) {
  return CompressJpeg(w, h, space, components, 100, false, [&](int32_t, uint8_t* row) {
    for (int32_t x = 0; x < w; ++x) std::copy(pixel, pixel + components, row + static_cast<size_t>(x) * components);
  });
}

}  // namespace

std::string MakeGreyJpegFile(int32_t w, int32_t h, uint8_t level) { return UniformJpeg(w, h, JCS_GRAYSCALE, 1, &level); }
std::string MakeCmykJpegFile(int32_t w, int32_t h, const uint8_t cmyk[4]) { return UniformJpeg(w, h, JCS_CMYK, 4, cmyk); }

std::string MakeJpegFile(int32_t w, int32_t h, const std::vector<Rgba>& pixels, int quality) {
  return CompressJpeg(w, h, JCS_RGB, 3, quality, true, [&](int32_t y, uint8_t* row) {
    for (int32_t x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
      row[3 * x] = p.r;
      row[3 * x + 1] = p.g;
      row[3 * x + 2] = p.b;
    }
  });
}
