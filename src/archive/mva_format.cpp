/*
 * Reads and writes the MVA index. ScanMvaIndex streams entries to a callback, so a caller can stop
 * early or keep only what it needs, and MvaEntryFits tests an entry's numbers against the file
 * size. For writing, BuildMvaArchive lets BuildMvaIndex lay out everything before the data area
 * and then appends the data in the same order, which the computed offsets rely on.
 */
#include "archive/mva_format.h"

#include "archive/archive_state.h"
#include "archive/lzss.h"

ScanEnd ScanMvaIndex(const ByteSource& source, int32_t prefix_length, const std::function<bool(const MvaRawEntry&)>& visit) {
  SequentialReader in(source, prefix_length);
  uint32_t count = 0, data_offset = 0;
  if (!in.BigEndian16(count) || !in.BigEndian32(data_offset)) return ScanEnd::Broken;
  // One entry object is reused for the whole scan, so a visitor has to copy what it wants to keep.
  MvaRawEntry e;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t compression = 0;
    if (!in.ZeroTerminated(e.name, kMaxResourceNameBytes) || !in.Byte(compression) || !in.BigEndian32(e.offset) ||
        !in.BigEndian32(e.stored_size) || !in.BigEndian32(e.unpacked_size))
      return ScanEnd::Broken;
    e.compression = compression;
    // Widened before adding, so 0xFFFFFFF0 + 0x20 gives 0x100000010 instead of wrapping to 0x10.
    e.position = uint64_t{data_offset} + e.offset;
    if (!visit(e)) return ScanEnd::Stopped;
  }
  return ScanEnd::Complete;
}

bool MvaEntryFits(uint8_t compression, uint64_t file_position, uint32_t stored_size, uint32_t unpacked_size, int64_t file_size) {
  uint32_t span = compression == kMvaStored ? unpacked_size : stored_size;
  if (!RangeInside(file_position, span, file_size)) return false;
  if (compression == kMvaLzss && unpacked_size > LzssMaxOutput(stored_size)) return false;
  return true;
}

bool BuildMvaIndex(const std::vector<MvaIndexEntry>& entries, int32_t prefix_length, std::string& out, std::string& error) {
  if (entries.size() > 0xFFFF) {
    error = "too many entries for one MVA archive (at most 65535)";
    return false;
  }
  uint64_t index_size = 6;
  uint64_t data_size = 0;
  for (const MvaIndexEntry& e : entries) {
    if (e.name.empty() || e.name.size() > static_cast<size_t>(kMaxResourceNameBytes) || e.name.find('\0') != std::string::npos) {
      error = "entry name is empty, longer than 255 bytes or holds a zero byte: " + e.name;
      return false;
    }
    // One byte ends the name; the 13 are the compression byte and three 32-bit fields. A single
    // entry "a.txt" makes the data offset 6 + 5 + 1 + 13 = 25.
    index_size += e.name.size() + 1 + 13;
    data_size += e.stored_size;
  }
  // This bound also keeps the 32-bit index size and the running offset below from wrapping.
  if (index_size + data_size > 0xFFFFFFFFull) {
    error = "archive would be larger than 4 GiB";
    return false;
  }
  out.assign(static_cast<size_t>(prefix_length), '\0');
  PutBigEndian16(out, static_cast<uint32_t>(entries.size()));
  PutBigEndian32(out, static_cast<uint32_t>(index_size));
  uint32_t offset = 0;
  for (const MvaIndexEntry& e : entries) {
    out += e.name;
    out.push_back('\0');
    out.push_back(static_cast<char>(e.compression));
    PutBigEndian32(out, offset);
    PutBigEndian32(out, e.stored_size);
    PutBigEndian32(out, e.unpacked_size);
    offset += e.stored_size;
  }
  return true;
}

bool BuildMvaArchive(const std::vector<MvaWriteEntry>& entries, int32_t prefix_length, std::string& out, std::string& error) {
  std::vector<MvaIndexEntry> index;
  for (const MvaWriteEntry& e : entries) {
    // Tested before the cast below, which would record a size of 4 GiB + 1 as 1.
    if (e.data.size() > 0xFFFFFFFFull) {
      error = "archive would be larger than 4 GiB";
      return false;
    }
    index.push_back({e.name, e.compression, static_cast<uint32_t>(e.data.size()), e.unpacked_size});
  }
  if (!BuildMvaIndex(index, prefix_length, out, error)) return false;
  for (const MvaWriteEntry& e : entries) out += e.data;
  return true;
}
