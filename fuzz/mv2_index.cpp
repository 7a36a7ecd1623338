// Feeds arbitrary bytes as an MV2 archive: the index is parsed and every entry that lies inside
// the file is read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/mv2_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryByteSource archive(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<Mv2RawEntry> entries;
  if (!ParseMv2Index(archive, entries)) return 0;
  std::string bytes;
  for (const Mv2RawEntry& e : entries) {
    if (!RangeInside(e.position, e.size, archive.Size())) continue;
    bytes.resize(e.size);
    if (!archive.ReadAt(static_cast<int64_t>(e.position), bytes.data(), bytes.size())) __builtin_trap();
  }
  return 0;
}
