// Feeds arbitrary bytes as an MVA archive: the first byte picks the prefix length (0-3), the
// rest is the file. Every entry of the index is read and, for LZSS entries, decoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/entry_reader.h"
#include "archive/mva_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int32_t prefix = data[0] & 3;
  MemoryByteSource archive(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  std::string bytes;
  ScanMvaIndex(archive, prefix, [&](const MvaRawEntry& e) {
    ReadMvaEntryFrom(archive, e.compression, e.position + static_cast<uint64_t>(prefix), e.stored_size, e.unpacked_size,
                     EntryForm::Unpacked, bytes);
    return true;
  });
  return 0;
}
