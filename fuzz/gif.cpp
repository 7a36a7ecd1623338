// Feeds arbitrary bytes to the GIF reader. A picture that is accepted must be a 24-bit picture
// of consistent size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The logical screen is allocated at its declared size; huge ones only cost time here.
  if (size >= 10 && static_cast<int64_t>(data[6] | data[7] << 8) * (data[8] | data[9] << 8) > (int64_t{1} << 20))
    return 0;
  DibImage picture;
  if (!DecodeGifFirstFrame(data, size, picture)) return 0;
  if (picture.bits_per_pixel() != 24 || picture.width <= 0 || picture.height <= 0 ||
      picture.bits.size() != static_cast<size_t>(picture.stride) * static_cast<size_t>(picture.height)) {
    std::abort();
  }
  return 0;
}
