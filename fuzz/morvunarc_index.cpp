// Feeds arbitrary bytes as a morvunarc archive: the index is scanned, the last entry's name is
// looked up again and its bytes are read when they lie inside the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/archive_plugins.h"
#include "archive/morvunarc_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryByteSource archive(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string last;
  ScanMorvunarcIndex(archive, [&](const MorvunarcEntry& e) {
    last = e.name;
    return true;
  });
  auto found = FindInMorvunarc(archive, last);
  if (found && RangeInside(found->position, found->size, archive.Size())) {
    std::string bytes(found->size, '\0');
    if (!archive.ReadAt(static_cast<int64_t>(found->position), bytes.data(), bytes.size())) __builtin_trap();
  }
  return 0;
}
