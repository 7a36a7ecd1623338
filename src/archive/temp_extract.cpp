// ExpandToTempFile: a copy of an archived resource in the private temporary folder.
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/archive_names.h"
#include "archive/archive_plugins.h"
#include "archive/entry_reader.h"
#include "archive/mva_format.h"
#include "archive/mva_lookup.h"
#include "archive/resource_lookup.h"
#include "platform/exclusive_file.h"
#include "platform/sjis.h"
#include "platform/temp_folder.h"

namespace {

// Names inside archives never become paths: the copy gets a generated name and keeps only a
// plain extension, which readers use to pick a decoder.
std::string TempSuffixFor(const std::string& name_sjis) {
  // An unsuitable extension is dropped whole, not trimmed: more than 8 bytes, or one character
  // outside a-z and 0-9, means no suffix.
  std::string ext = ExtensionOf(name_sjis);
  if (ext.empty() || ext.size() > 8) return std::string();
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::string();
  return "." + ext;
}

// Does not return, so the callers below can go on without a return after a failure.
[[noreturn]] void CannotOpen(EngineState& s, const ExclusiveFile& file, const std::string& name_sjis) {
  // Without a temporary path the message names the resource; otherwise it shows that path,
  // converted because the message text is Shift_JIS.
  std::string shown = file.path().empty() ? std::string(BaseNameOf(name_sjis)) : Utf8ToSjis(file.path());
  FatalErrorf(s, "エラー", "%sが開けませんでした。", shown.c_str());
}

// Copies one entry into a newly created temporary file. Failures are fatal, so a normal return
// means the bytes were written; finishing the file is left to ExpandToTempFile.
void ExpandMvaEntry(EngineState& s, const MvaLocation& at, const std::string& name_sjis, ExclusiveFile& file) {
  FileByteSource archive;
  bool opened = archive.Open(at.host_path);
  const std::string& dir = PrivateTempDir();
  bool created = !dir.empty() && file.CreateUniqueIn(dir, TempSuffixFor(name_sjis));
  // Tested only after both attempts, so if just the archive failed to open, the message can show
  // the temporary file's path.
  if (!opened || !created) CannotOpen(s, file, name_sjis);
  uint64_t file_position = at.position + static_cast<uint64_t>(MvaPrefixLength(s.archives));
  if (at.compression == kMvaStored) {
    // A range outside the file is reported as a broken archive, while a failure in the copy itself
    // is reported as a file that cannot be opened.
    if (!MvaEntryFits(at.compression, file_position, at.stored_size, at.unpacked_size, archive.Size())) BrokenArchive(s, at.archive_name);
    if (!CopyRangeToFile(archive, file_position, at.unpacked_size, file)) CannotOpen(s, file, name_sjis);
  } else if (at.compression == kMvaLzss) {
    // An LZSS entry is decoded whole in memory before writing, whereas a stored one is copied
    // straight from file to file.
    std::string bytes;
    if (!ReadMvaEntryFrom(archive, at.compression, file_position, at.stored_size, at.unpacked_size, EntryForm::Unpacked, bytes))
      BrokenArchive(s, at.archive_name);
    if (!file.Write(bytes.data(), bytes.size())) CannotOpen(s, file, name_sjis);
  } else {
    // SPB pictures (and unknown kinds) have no file form to copy out.
    CannotOpen(s, file, name_sjis);
  }
}

}  // namespace

std::string ExpandToTempFile(EngineState& s, const std::string& name_sjis, ExpandLimit* limit) {
  ArchiveState& a = s.archives;
  // Comes first, so with MV2 switched on the call is fatal even if an MVA archive has the name.
  if (a.mv2_on) FatalErrorf(s, "エラー", "MV2はテンポラリファイルへの展開に対応していません。（とりあえず）");
  ExclusiveFile file;
  if (a.mva_on) {
    if (auto at = FindInMva(s, name_sjis)) {
      // Decided from the index before a temporary file exists, so there is nothing to clean up.
      // With a limit of 1000, an entry of 1000 bytes passes and one of 1001 is refused.
      if (limit && at->unpacked_size > limit->max_bytes) {
        limit->exceeded = true;
        return std::string();
      }
      ExpandMvaEntry(s, *at, name_sjis, file);
      if (!file.Finish()) CannotOpen(s, file, name_sjis);
      return file.path();
    }
  }
  if (a.archive_plugins.empty()) return std::string();
  const std::string& dir = PrivateTempDir();
  // The file is created before the plug-ins are asked, since they write into it.
  if (dir.empty() || !file.CreateUniqueIn(dir, TempSuffixFor(name_sjis))) CannotOpen(s, file, name_sjis);
  uint64_t max_bytes = limit ? limit->max_bytes : UINT64_MAX;
  bool too_large = false;
  // too_large counts even if the extraction reports success. The caller can tell a miss from an
  // oversized entry by limit->exceeded, and the file is discarded in both cases.
  if (!ExtractThroughArchivePlugins(s, name_sjis, file, max_bytes, too_large) || too_large) {
    if (limit) limit->exceeded = too_large;
    file.Discard();
    return std::string();
  }
  if (!file.Finish()) CannotOpen(s, file, name_sjis);
  return file.path();
}
