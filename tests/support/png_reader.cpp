/*
 * Decodes a PNG file into RGB bytes through libpng's simplified API, reading the whole file into
 * memory first.
 */
#include "support/png_reader.h"

#include <png.h>

#include <cstring>

#include "platform/files.h"

bool ReadPngFile(const std::string& host_path, RgbImage& out) {
  std::string bytes;
  if (!ReadHostFile(host_path, bytes)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  // Take the channel count before the format is replaced: afterwards it would be 3 for any file.
  out.channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
  image.format = PNG_FORMAT_RGB;
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return false;
  return true;
}
