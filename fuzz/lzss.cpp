// Decodes arbitrary bytes as an LZSS stream into a buffer whose size the first two bytes give,
// and checks that encoding the input and decoding it again gives the input back.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "archive/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t capacity = (size_t{data[0]} << 8 | data[1]) * 4;
  std::vector<uint8_t> out(capacity);
  LzssResult r = DecodeLzss(data + 2, size - 2, out.data(), out.size());
  if (r.produced > capacity || r.produced > LzssMaxOutput(size - 2)) __builtin_trap();

  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string packed = EncodeLzss(input);
  std::vector<uint8_t> back(size + kLzssSlackBytes);
  LzssResult rr = DecodeLzss(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), back.data(), back.size());
  if (rr.overflow || rr.produced != size || std::memcmp(back.data(), data, size) != 0) __builtin_trap();
  return 0;
}
