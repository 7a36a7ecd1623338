#pragma once
// Random-access bytes that an archive parser reads from: a file on disk or a block in memory
// (tests and fuzzing use the latter). Every read is range-checked in 64 bits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "platform/files.h"

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t Size() const = 0;
  // Reads exactly size bytes at offset; false if the range is not wholly inside the source.
  virtual bool ReadAt(int64_t offset, void* buffer, size_t size) const = 0;
};

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  bool ReadAt(int64_t offset, void* buffer, size_t size) const override;

 private:
  std::string_view bytes_;
};

class FileByteSource final : public ByteSource {
 public:
  bool Open(const std::string& host_path) { return file_.Open(host_path); }
  int64_t Size() const override { return file_.Size(); }
  bool ReadAt(int64_t offset, void* buffer, size_t size) const override { return file_.ReadAt(offset, buffer, size); }

 private:
  ReadOnlyFile file_;
};

// True when [offset, offset + size) lies inside a source of source_size bytes.
inline bool RangeInside(uint64_t offset, uint64_t size, int64_t source_size) {
  uint64_t total = static_cast<uint64_t>(source_size < 0 ? 0 : source_size);
  return offset <= total && size <= total - offset;
}

// Reads a source front to back through a buffer, so that an index of many small fields costs
// few reads.
class SequentialReader {
 public:
  SequentialReader(const ByteSource& source, int64_t start) : source_(source), position_(start) {}
  int64_t Position() const { return position_; }
  bool Byte(uint8_t& out);
  bool BigEndian16(uint32_t& out);
  bool BigEndian32(uint32_t& out);
  bool LittleEndian32(uint32_t& out);
  // Reads bytes up to a zero byte (not kept). False when the source ends first or the name would
  // be longer than max_bytes.
  bool ZeroTerminated(std::string& out, size_t max_bytes);

 private:
  bool Fill();
  bool Bytes(uint8_t* out, size_t count);
  const ByteSource& source_;
  int64_t position_;
  std::vector<uint8_t> buffer_;
  int64_t buffer_start_ = 0;
  size_t buffer_used_ = 0;  // bytes of buffer_ valid from buffer_start_
};

// How a scan over an archive's index ended.
enum class ScanEnd {
  Complete,  // every entry was read
  Stopped,   // the visitor asked to stop (usually: found)
  Broken,    // a field could not be read or was out of bounds
};
