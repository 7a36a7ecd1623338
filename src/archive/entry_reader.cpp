/*
 * Fetches an archive entry's bytes into a string, or copies a range to a file in chunks.
 * ReadMvaEntry and ReadMv2Entry open the archive and turn a failed read into a fatal error. The
 * helpers below them, ReadMvaEntryFrom and ReadRange, only return false, so they can run on a
 * memory source without an EngineState.
 */
#include "archive/entry_reader.h"

#include <algorithm>
#include <vector>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/lzss.h"
#include "archive/mv2_lookup.h"
#include "archive/mva_format.h"
#include "archive/mva_lookup.h"
#include "platform/exclusive_file.h"

namespace {

bool ReadRange(const ByteSource& source, uint64_t position, uint64_t size, std::string& bytes) {
  // Both tests come before the resize, so a corrupt size cannot cause a huge allocation.
  if (size > kMaxResourceBytes || !RangeInside(position, size, source.Size())) return false;
  bytes.resize(static_cast<size_t>(size));
  return source.ReadAt(static_cast<int64_t>(position), bytes.data(), bytes.size());
}

}  // namespace

bool ReadMvaEntryFrom(const ByteSource& archive, uint8_t compression, uint64_t file_position, uint32_t stored_size,
                      uint32_t unpacked_size, EntryForm form, std::string& bytes) {
  bytes.clear();
  if (!MvaEntryFits(compression, file_position, stored_size, unpacked_size, archive.Size())) return false;
  switch (compression) {
    case kMvaStored:
      // A stored entry is read by its unpacked size; stored_size plays no part in this read.
      return ReadRange(archive, file_position, unpacked_size, bytes);
    case kMvaSpb:
      return ReadRange(archive, file_position, stored_size, bytes);
    case kMvaLzss: {
      std::string stored;
      if (!ReadRange(archive, file_position, stored_size, stored)) return false;
      if (form == EntryForm::Stored) {
        bytes = std::move(stored);
        return true;
      }
      if (unpacked_size > kMaxResourceBytes) return false;
      // The zero fill matters when the stream is short. With unpacked_size 100 the buffer is 120
      // bytes: a stream of 90 leaves ten zero bytes at the end, one of 110 is cut to 100, and one
      // of 121 overflows and fails.
      bytes.assign(size_t{unpacked_size} + kLzssSlackBytes, '\0');
      LzssResult r = DecodeLzss(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(),
                                reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
      if (r.overflow) return false;
      bytes.resize(unpacked_size);
      return true;
    }
    default:
      return false;
  }
}

bool CopyRangeToFile(const ByteSource& source, uint64_t position, uint64_t size, ExclusiveFile& file) {
  if (!RangeInside(position, size, source.Size())) return false;
  // A size of 0 gives an empty chunk and skips the loop, so it succeeds with nothing written. A
  // failure part-way leaves the earlier chunks in the file.
  std::vector<char> chunk(static_cast<size_t>(std::min<uint64_t>(size, uint64_t{1} << 20)));
  while (size > 0) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, chunk.size()));
    if (!source.ReadAt(static_cast<int64_t>(position), chunk.data(), n) || !file.Write(chunk.data(), n)) return false;
    position += n;
    size -= n;
  }
  return true;
}

void BrokenArchive(EngineState& s, const std::string& archive_name_sjis) {
  // FatalErrorf must not return, since this function is [[noreturn]].
  FatalErrorf(s, "ロードエラー", "アーカイブ\"%s\"が壊れています！", archive_name_sjis.c_str());
}

void ReadMvaEntry(EngineState& s, const MvaLocation& at, EntryForm form, std::string& bytes) {
  FileByteSource archive;
  if (!archive.Open(at.host_path)) FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", at.archive_name.c_str());
  uint64_t file_position = at.position + static_cast<uint64_t>(MvaPrefixLength(s.archives));
  if (!ReadMvaEntryFrom(archive, at.compression, file_position, at.stored_size, at.unpacked_size, form, bytes))
    BrokenArchive(s, at.archive_name);
}

void ReadMv2Entry(EngineState& s, const Mv2Location& at, std::string& bytes) {
  FileByteSource archive;
  if (!archive.Open(at.host_path)) FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", at.archive_name.c_str());
  // Unlike the MVA path, no prefix length is added here, so at.position must already be the
  // absolute file offset.
  if (!ReadRange(archive, at.position, at.size, bytes)) BrokenArchive(s, at.archive_name);
}
