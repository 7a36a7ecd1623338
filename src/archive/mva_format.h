#pragma once
// The MVA archive file: optional prefix bytes, then (big-endian) a 16-bit entry count, a 32-bit
// data offset counted from the end of the prefix, the entries (zero-terminated name, compression
// byte, 32-bit offset, stored size and unpacked size) and the data area.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/byte_source.h"

struct MvaRawEntry {
  std::string name;  // as stored
  uint8_t compression = 0;
  uint32_t offset = 0;
  uint32_t stored_size = 0;
  uint32_t unpacked_size = 0;
  uint64_t position = 0;  // data offset + offset (add the prefix length to seek)
};

// Reads the index entry by entry, calling visit for each; visit returns false to stop. Names
// longer than kMaxResourceNameBytes make the index broken.
ScanEnd ScanMvaIndex(const ByteSource& source, int32_t prefix_length, const std::function<bool(const MvaRawEntry&)>& visit);

// Whether an entry can be read from a file of file_size bytes: its bytes (the unpacked size for a
// stored entry, the stored size otherwise) lie inside the file, and an LZSS entry's unpacked size
// is one its stored bytes can produce.
bool MvaEntryFits(uint8_t compression, uint64_t file_position, uint32_t stored_size, uint32_t unpacked_size, int64_t file_size);

struct MvaWriteEntry {
  std::string name;  // Shift_JIS, '\' separators, lower-cased
  uint8_t compression = 0;
  std::string data;  // the bytes as stored
  uint32_t unpacked_size = 0;
};
// Lays out an archive; false with a reason when a name, a size or the count does not fit.
bool BuildMvaArchive(const std::vector<MvaWriteEntry>& entries, int32_t prefix_length, std::string& out, std::string& error);

// An entry described without its bytes, for writers that stream the data area.
struct MvaIndexEntry {
  std::string name;  // Shift_JIS, '\' separators, lower-cased
  uint8_t compression = 0;
  uint32_t stored_size = 0;
  uint32_t unpacked_size = 0;
};
// Lays out the prefix, the header and the index of an archive whose data area, right after
// them, holds the entries' stored bytes back to back in this order. Its length depends only on
// the names and the count. False with a reason as BuildMvaArchive.
bool BuildMvaIndex(const std::vector<MvaIndexEntry>& entries, int32_t prefix_length, std::string& out, std::string& error);
