#pragma once
// The simple archive format that the engine reads in place of the "morvunarc.dll" archive
// plug-in (big-endian): a 16-bit entry count, a 32-bit data offset, then per entry a
// zero-terminated name, a 32-bit offset and a 32-bit size. Entry bytes start at data offset +
// offset. No prefix and no compression.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/byte_source.h"

struct MorvunarcEntry {
  std::string name;  // as stored
  uint64_t position = 0;
  uint32_t size = 0;
};

ScanEnd ScanMorvunarcIndex(const ByteSource& source, const std::function<bool(const MorvunarcEntry&)>& visit);

struct MorvunarcWriteEntry {
  std::string name;
  std::string data;
};
bool BuildMorvunarcArchive(const std::vector<MorvunarcWriteEntry>& entries, std::string& out, std::string& error);

// An entry described without its bytes, for writers that stream the data area.
struct MorvunarcIndexEntry {
  std::string name;
  uint32_t size = 0;
};
// Lays out the header and the index of an archive whose data area, right after them, holds the
// entries' bytes in this order. Its length depends only on the names and the count.
bool BuildMorvunarcIndex(const std::vector<MorvunarcIndexEntry>& entries, std::string& out, std::string& error);
