// Decodes arbitrary bytes as an SPB picture; a picture that decodes is encoded again and must
// decode to the same pixels. Headers of more than 4096 pixels that the decoder would accept
// are skipped to keep each run fast (the refusal of larger ones is still exercised).
#include <cstdint>
#include <string>

#include "archive/spb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The header as the decoder reads it: missing bytes read as all-one bits.
  auto byte = [&](size_t i) { return i < size ? uint32_t{data[i]} : 0xFFu; };
  uint64_t pixels = uint64_t{byte(0) << 8 | byte(1)} * (byte(2) << 8 | byte(3));
  if (pixels > (1u << 12) && pixels <= static_cast<uint64_t>(kMaxDecodedPixels)) return 0;
  DecodedPicture picture;
  if (DecodeSpb(data, size, picture) != SpbStatus::Ok) return 0;
  if (picture.bgr.size() != pixels * 3) __builtin_trap();
  std::string again = EncodeSpb(picture);
  DecodedPicture back;
  if (DecodeSpb(reinterpret_cast<const uint8_t*>(again.data()), again.size(), back) != SpbStatus::Ok || back.bgr != picture.bgr)
    __builtin_trap();
  return 0;
}
