/*
 * Reads an MV2 index into a list of entries, and builds such an index or a whole archive. The
 * format stores sizes but no offsets, so both directions depend on entry order: the parser adds up
 * sizes to find positions, and BuildMv2Archive appends data in the order BuildMv2Index listed it.
 * When parsing fails, the list may still hold the entries read so far.
 */
#include "archive/mv2_format.h"

#include "archive/archive_state.h"
#include "platform/sjis.h"

bool ParseMv2Index(const ByteSource& source, std::vector<Mv2RawEntry>& entries) {
  entries.clear();
  SequentialReader in(source, 0);
  uint32_t data_offset = 0;
  if (!in.LittleEndian32(data_offset)) return false;
  uint64_t position = data_offset;
  for (;;) {
    uint8_t mark = 0;
    if (!in.Byte(mark)) return false;
    if (mark == 'e') return true;
    if (mark != '"') return false;
    Mv2RawEntry e;
    for (;;) {
      uint8_t c = 0;
      if (!in.Byte(c)) return false;
      // Testing single bytes is enough, since a double quote cannot be the second byte of a
      // Shift_JIS character.
      if (c == '"') break;
      if (e.name.size() >= static_cast<size_t>(kMaxResourceNameBytes)) return false;
      e.name.push_back(static_cast<char>(c));
    }
    e.name = SjisLowerAscii(e.name);
    if (!in.LittleEndian32(e.size)) return false;
    // With a data offset of 30 and sizes 10 and 5, the entries start at 30 and 40. Positions are
    // not checked against the file size here.
    e.position = position;
    position += e.size;
    entries.push_back(std::move(e));
  }
}

bool BuildMv2Index(const std::vector<Mv2IndexEntry>& entries, std::string& out, std::string& error) {
  uint64_t index_size = 4 + 1;
  uint64_t data_size = 0;
  for (const Mv2IndexEntry& e : entries) {
    if (e.name.empty() || e.name.size() > static_cast<size_t>(kMaxResourceNameBytes) || e.name.find('"') != std::string::npos) {
      error = "entry name is empty, longer than 255 bytes or holds a double quote: " + e.name;
      return false;
    }
    // Six is two quotes plus the 32-bit size. Names "a" and "bc" give 5 + 7 + 8 = 20 bytes.
    index_size += e.name.size() + 6;
    data_size += e.size;
  }
  if (index_size + data_size > 0xFFFFFFFFull) {
    error = "archive would be larger than 4 GiB";
    return false;
  }
  out.clear();
  PutLittleEndian32(out, static_cast<uint32_t>(index_size));
  for (const Mv2IndexEntry& e : entries) {
    out.push_back('"');
    out += e.name;
    out.push_back('"');
    PutLittleEndian32(out, e.size);
  }
  out.push_back('e');
  return true;
}

bool BuildMv2Archive(const std::vector<Mv2WriteEntry>& entries, std::string& out, std::string& error) {
  std::vector<Mv2IndexEntry> index;
  for (const Mv2WriteEntry& e : entries) {
    // Checked before the cast below, which would cut a larger size down to its low 32 bits.
    if (e.data.size() > 0xFFFFFFFFull) {
      error = "archive would be larger than 4 GiB";
      return false;
    }
    index.push_back({e.name, static_cast<uint32_t>(e.data.size())});
  }
  if (!BuildMv2Index(index, out, error)) return false;
  for (const Mv2WriteEntry& e : entries) out += e.data;
  return true;
}
