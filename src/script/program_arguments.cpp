/*
 * Cuts a command line into the program name, stored first, and its arguments in one pass from left
 * to right. The name follows simpler rules than the arguments: a quote counts only as its first
 * character, and backslashes are ordinary text. For winexec, the first element is looked up in the
 * game folder and the others are passed on as UTF-8.
 */
#include "script/program_arguments.h"

#include <algorithm>

#include "platform/sjis.h"
#include "script/blanks.h"

namespace {
bool IsBlank(unsigned char c) { return IsSpaceOrTab(static_cast<char>(c)); }
}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  while (i < n && IsBlank(static_cast<unsigned char>(line[i]))) ++i;
  if (i == n) return out;
  std::string program;
  if (line[i] == '"') {
    size_t close = ++i;
    while (close < n && line[close] != '"') close += IsSjisLeadByte(static_cast<unsigned char>(line[close])) ? 2 : 1;
    // Without a closing quote the name takes the rest of the line. `close` can step past `n` when
    // the last byte is a lead byte, hence the min.
    program = line.substr(i, std::min(close, n) - i);
    // No blank is needed after the closing quote: `"a b"c` gives the program `a b` and the
    // argument `c`.
    i = std::min(close + 1, n);
  } else {
    size_t end = i;
    while (end < n && !IsBlank(static_cast<unsigned char>(line[end])))
      end += IsSjisLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
    program = line.substr(i, std::min(end, n) - i);
    i = std::min(end, n);
  }
  out.push_back(program);
  for (;;) {
    while (i < n && IsBlank(static_cast<unsigned char>(line[i]))) ++i;
    if (i == n) break;
    std::string arg;
    bool quoted = false;
    while (i < n && (quoted || !IsBlank(static_cast<unsigned char>(line[i])))) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (IsSjisLeadByte(c)) {
        arg.append(line, i, std::min<size_t>(2, n - i));
        i += 2;
      } else if (c == '\\') {
        size_t slashes = 0;
        while (i < n && line[i] == '\\') ++slashes, ++i;
        // An even run leaves the quote unread, so the next round toggles quoting with it; an odd
        // run uses it up as text. Three backslashes and a quote give one backslash and a quote.
        if (i < n && line[i] == '"') {
          arg.append(slashes / 2, '\\');
          if (slashes % 2) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(slashes, '\\');
        }
      } else if (c == '"') {
        quoted = !quoted;
        ++i;
      } else {
        arg += static_cast<char>(c);
        ++i;
      }
    }
    // A bare `""` gets here with nothing collected and is kept as an empty argument.
    out.push_back(arg);
  }
  return out;
}

