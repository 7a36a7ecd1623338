#pragma once
// The MV2 archive file (little-endian): a 32-bit absolute data offset, then entries of a double
// quote, the name bytes, a double quote and a 32-bit size, then the letter 'e'; the entries'
// bytes follow back to back from the data offset, in index order.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/byte_source.h"

struct Mv2RawEntry {
  std::string name;  // lower-cased
  uint64_t position = 0;
  uint32_t size = 0;
};

// Reads the whole index. False when it is broken (a byte other than '"' or 'e' where an entry
// starts, the file ending inside it, or a name longer than kMaxResourceNameBytes).
bool ParseMv2Index(const ByteSource& source, std::vector<Mv2RawEntry>& entries);

struct Mv2WriteEntry {
  std::string name;  // Shift_JIS, '\' separators
  std::string data;
};
bool BuildMv2Archive(const std::vector<Mv2WriteEntry>& entries, std::string& out, std::string& error);

// An entry described without its bytes, for writers that stream the data area.
struct Mv2IndexEntry {
  std::string name;
  uint32_t size = 0;
};
// Lays out the index of an archive whose data area, right after it, holds the entries' bytes in
// this order. Its length depends only on the names.
bool BuildMv2Index(const std::vector<Mv2IndexEntry>& entries, std::string& out, std::string& error);
