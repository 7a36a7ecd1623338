/*
 * Scans a morvunarc index entry by entry, and builds such an index or a whole archive. Scanning
 * hands each entry to a visitor, which can end it early by returning false. BuildMorvunarcArchive
 * lets BuildMorvunarcIndex check and lay out the entries, then appends their data in the same
 * order, which the computed offsets depend on.
 */
#include "archive/morvunarc_format.h"

#include "archive/archive_state.h"

ScanEnd ScanMorvunarcIndex(const ByteSource& source, const std::function<bool(const MorvunarcEntry&)>& visit) {
  SequentialReader in(source, 0);
  uint32_t count = 0, data_offset = 0;
  if (!in.BigEndian16(count) || !in.BigEndian32(data_offset)) return ScanEnd::Broken;
  MorvunarcEntry e;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = 0;
    if (!in.ZeroTerminated(e.name, kMaxResourceNameBytes) || !in.BigEndian32(offset) || !in.BigEndian32(e.size))
      return ScanEnd::Broken;
    e.position = uint64_t{data_offset} + offset;
    // The same entry object is refilled for the next call, so a visitor must copy what it keeps.
    // Its range has not been checked against the source size.
    if (!visit(e)) return ScanEnd::Stopped;
  }
  return ScanEnd::Complete;
}

bool BuildMorvunarcIndex(const std::vector<MorvunarcIndexEntry>& entries, std::string& out, std::string& error) {
  if (entries.size() > 0xFFFF) {
    error = "too many entries for one archive (at most 65535)";
    return false;
  }
  uint64_t index_size = 6, data_size = 0;
  for (const MorvunarcIndexEntry& e : entries) {
    if (e.name.empty() || e.name.size() > static_cast<size_t>(kMaxResourceNameBytes) || e.name.find('\0') != std::string::npos) {
      error = "entry name is empty, longer than 255 bytes or holds a zero byte: " + e.name;
      return false;
    }
    // Nine is the zero byte plus two 32-bit fields. Names "a" and "bc" give 6 + 10 + 11 = 27,
    // which becomes the data offset.
    index_size += e.name.size() + 9;
    data_size += e.size;
  }
  if (index_size + data_size > 0xFFFFFFFFull) {
    error = "archive would be larger than 4 GiB";
    return false;
  }
  out.clear();
  PutBigEndian16(out, static_cast<uint32_t>(entries.size()));
  PutBigEndian32(out, static_cast<uint32_t>(index_size));
  // This cannot wrap, because the total was limited to 32 bits above.
  uint32_t offset = 0;
  for (const MorvunarcIndexEntry& e : entries) {
    out += e.name;
    out.push_back('\0');
    PutBigEndian32(out, offset);
    PutBigEndian32(out, e.size);
    offset += e.size;
  }
  return true;
}

bool BuildMorvunarcArchive(const std::vector<MorvunarcWriteEntry>& entries, std::string& out, std::string& error) {
  std::vector<MorvunarcIndexEntry> index;
  for (const MorvunarcWriteEntry& e : entries) {
    if (e.data.size() > 0xFFFFFFFFull) {
      error = "archive would be larger than 4 GiB";
      return false;
    }
    index.push_back({e.name, static_cast<uint32_t>(e.data.size())});
  }
  if (!BuildMorvunarcIndex(index, out, error)) return false;
  for (const MorvunarcWriteEntry& e : entries) out += e.data;
  return true;
}
