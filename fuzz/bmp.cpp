// Feeds arbitrary bytes to the BMP reader. A picture that is accepted must survive a write and a
// second read unchanged, and must be drawable without touching memory outside the pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/blit_plain.h"
#include "gfx/bmp_codec.h"
#include "gfx/transparency.h"

namespace {

uint32_t HeaderField(const uint8_t* data, size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A compressed picture is made at its full size without reading any pixels; huge ones only
  // cost time here (their limits are covered by the unit tests).
  if (size >= 54 && HeaderField(data, 30) != 0) {
    const int64_t width = static_cast<int32_t>(HeaderField(data, 18));
    const int64_t height = static_cast<int32_t>(HeaderField(data, 22));
    if (width * height > (int64_t{1} << 16) || width * height < -(int64_t{1} << 16)) return 0;
  }
  Surface source;
  if (DecodeBmp(data, size, source.dib) != BmpError::None) {
    if (!source.dib.empty()) std::abort();
    return 0;
  }
  if (source.dib.image_size != source.dib.stride * source.dib.height ||
      source.dib.bits.size() != static_cast<size_t>(source.dib.image_size)) {
    std::abort();
  }

  const std::string bytes = EncodeBmp(source.dib);
  DibImage again;
  if (DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), again) != BmpError::None) std::abort();
  if (again.bits != source.dib.bits || again.width != source.dib.width || again.height != source.dib.height ||
      again.bits_per_pixel() != source.dib.bits_per_pixel()) {
    std::abort();
  }

  // Keep the drawing cheap on large pictures: the blit is cut to a small screen anyway.
  Surface screen;
  if (!CreateSurface(screen, 64, 48, 24)) std::abort();
  const uint8_t mode_byte = size > 0 ? data[size - 1] : 0;
  source.trans_mode = static_cast<TransMode>(mode_byte % 5);
  source.cells = 1 + (mode_byte >> 5);
  source.alpha = (mode_byte & 16) ? 100 : -1;
  DrawSurface(ScreenSize{64, 48}, source, screen, nullptr, -3, -2);
  (void)IsTransparentAt(source, 0, 0);
  return 0;
}
