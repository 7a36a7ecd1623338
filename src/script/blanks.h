#pragma once
// Blanks inside a line of the text formats the engine reads (ini files, the registry file,
// command lines): spaces and tabs.
#include <string_view>

inline bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// The text without its leading and trailing spaces and tabs.
inline std::string_view TrimBlanks(std::string_view v) {
  while (!v.empty() && IsSpaceOrTab(v.front())) v.remove_prefix(1);
  while (!v.empty() && IsSpaceOrTab(v.back())) v.remove_suffix(1);
  return v;
}
