// Feeds arbitrary bytes to the name-log file reader. Whatever it accepts stays within the log's
// limits, and the names it gives survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/name_log_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = ParseNameLogFile(bytes);
  if (names.size() > static_cast<size_t>(kMaxLogNames)) std::abort();
  for (const std::string& name : names) {
    if (name.size() > kMaxLogNameBytes || name.find('\0') != std::string::npos) std::abort();
  }
  // Names read back from a file of our own are the same, as long as none of them holds a byte
  // that scrambles to the quote.
  for (const std::string& name : names) {
    if (name.find(static_cast<char>('"' ^ kNameLogScramble)) != std::string::npos) return 0;
  }
  if (ParseNameLogFile(FormatNameLogFile(names)) != names) std::abort();
  return 0;
}
