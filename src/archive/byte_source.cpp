/*
 * Serves range-checked reads from memory and turns a ByteSource into a forward stream of small
 * fields. The field readers all go through Byte, and Byte through Fill, which loads a new block
 * only when the position leaves the buffered range. A failed field read does not rewind the
 * position, so parsing cannot resume at the start of that field.
 */
#include "archive/byte_source.h"

#include <algorithm>
#include <cstring>

bool MemoryByteSource::ReadAt(int64_t offset, void* buffer, size_t size) const {
  if (offset < 0 || !RangeInside(static_cast<uint64_t>(offset), size, Size())) return false;
  if (size > 0) std::memcpy(buffer, bytes_.data() + offset, size);
  return true;
}

namespace {
constexpr size_t kReadChunk = 64 * 1024;
}

bool SequentialReader::Fill() {
  if (position_ >= buffer_start_ && position_ < buffer_start_ + static_cast<int64_t>(buffer_used_)) return true;
  int64_t size = source_.Size();
  if (position_ < 0 || position_ >= size) return false;
  // ReadAt refuses a range that runs past the end, so the last block is cut to what remains: 70000
  // bytes load as 65536 and then 4464.
  size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kReadChunk), size - position_));
  buffer_.resize(n);
  if (!source_.ReadAt(position_, buffer_.data(), n)) return false;
  buffer_start_ = position_;
  buffer_used_ = n;
  return true;
}

bool SequentialReader::Byte(uint8_t& out) {
  if (!Fill()) return false;
  out = buffer_[static_cast<size_t>(position_ - buffer_start_)];
  ++position_;
  return true;
}

bool SequentialReader::Bytes(uint8_t* out, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!Byte(out[i])) return false;
  return true;
}

bool SequentialReader::BigEndian16(uint32_t& out) {
  uint8_t b[2];
  if (!Bytes(b, 2)) return false;
  out = LoadBigEndian16(b);
  return true;
}

bool SequentialReader::BigEndian32(uint32_t& out) {
  uint8_t b[4];
  if (!Bytes(b, 4)) return false;
  out = LoadBigEndian32(b);
  return true;
}

bool SequentialReader::LittleEndian32(uint32_t& out) {
  uint8_t b[4];
  if (!Bytes(b, 4)) return false;
  out = LoadLittleEndian32(b);
  return true;
}

bool SequentialReader::ZeroTerminated(std::string& out, size_t max_bytes) {
  out.clear();
  for (;;) {
    uint8_t c;
    if (!Byte(c)) return false;
    if (c == 0) return true;
    // The zero byte is tested first, so a name of exactly max_bytes passes and one byte more
    // fails.
    if (out.size() >= max_bytes) return false;
    out.push_back(static_cast<char>(c));
  }
}
