// Feeds arbitrary bytes to the cursor-file reader. An accepted picture must be within the size
// limit, hold exactly its pixels and have its hot spot inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CursorPicture p;
  if (!ParseCursorFile(data, size, p)) {
    if (!p.bgra.empty()) std::abort();
    return 0;
  }
  if (p.width <= 0 || p.height <= 0 || p.width > kMaxCursorSide || p.height > kMaxCursorSide) std::abort();
  if (p.bgra.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) std::abort();
  if (p.hot_x < 0 || p.hot_y < 0 || p.hot_x >= p.width || p.hot_y >= p.height) std::abort();
  return 0;
}
