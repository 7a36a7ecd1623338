/*
 * Packs a folder into one of three archive kinds, lists and unpacks such archives, and turns
 * script text into its scrambled form and back. Packing gathers and sorts the files, reserves room
 * for the index, writes the entries one after another, fills the index in and finally lists the
 * result from disk. Listing brings the three index formats into one row type, and unpacking
 * follows those rows to read, decode and write each entry. Functions that can fail return false,
 * mostly with a message in error, and no state is kept between calls. An unpack that fails midway
 * leaves the files already written.
 */
#include "archive_tool.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "archive/archive_names.h"
#include "archive/archive_state.h"
#include "archive/entry_reader.h"
#include "archive/lzss.h"
#include "archive/morvunarc_format.h"
#include "archive/mv2_format.h"
#include "archive/mva_format.h"
#include "archive/spb.h"
#include "gfx/bmp_codec.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/sjis.h"
#include "script/script_buffer.h"

namespace fs = std::filesystem;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test comes first because the subtraction would wrap around for a string shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// UTF-8 text with its control characters (C0, DEL, C1) written as \xNN.
std::string WithoutControlCharacters(const std::string& utf8) {
  static const char kHex[] = "0123456789abcdef";
  // Takes codes up to 0xFF: 0x1B gives the digits 1 and b, so the text becomes \x1b.
  auto escaped = [](unsigned code) { return std::string("\\x") + kHex[code >> 4] + kHex[code & 15]; };
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    // Zero stands for "no next byte", so a lone 0xC2 at the end matches no C1 pair and is copied
    // as it is.
    unsigned char next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
    // Tab and line feed are escaped as well, so a name cannot break the rows and columns of a
    // listing.
    if (b < 0x20 || b == 0x7F) {
      out += escaped(b);
    } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 ... U+009F
      out += escaped(next);
      // The pair C2 9B is one character, written as \x9b, so its second byte must not be looked at
      // again.
      ++i;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

struct SourceFile {
  std::string name;  // Shift_JIS, '\' separators
  std::string host_path;
  uint64_t size = 0;
};

// Every regular file under folder, by its archive name in byte order.
bool CollectFiles(const std::string& folder, const std::string& skip_host_path, std::vector<SourceFile>& files,
                  std::string& error) {
  std::error_code ec;
  fs::path root(folder);
  if (!fs::is_directory(root, ec)) {
    error = "not a folder: " + folder;
    return false;
  }
  // The archive may be written into the folder being packed. Without this an older archive at that
  // path would be packed into the new one. The weak form is used because the path need not exist
  // yet.
  fs::path skip = fs::weakly_canonical(fs::path(skip_host_path), ec);
  for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end; it != end; it.increment(ec)) {
    if (ec) {
      error = "cannot list " + folder + ": " + ec.message();
      return false;
    }
    // The link itself is examined, not its target, so symbolic links are left out even when they
    // lead to regular files.
    fs::file_status st = it->symlink_status(ec);
    if (!fs::is_regular_file(st)) continue;
    if (fs::weakly_canonical(it->path(), ec) == skip) continue;
    std::string name;
    for (const fs::path& part : fs::relative(it->path(), root, ec)) {
      std::string utf8 = part.string();
      std::string sjis = Utf8ToSjis(utf8);
      // A character without a Shift_JIS form does not survive the way there and back, so the
      // comparison catches names that would be stored altered.
      if (SjisToUtf8(sjis) != utf8) {
        error = "file name cannot be written in Shift_JIS: " + it->path().string();
        return false;
      }
      if (!name.empty()) name += '\\';
      name += sjis;
    }
    // The engine reads no entry above this bound (unpack neither), so such a file is refused here
    // rather than packed into an archive that could never be read back.
    uint64_t size = it->file_size(ec);
    if (ec || size > kMaxResourceBytes) {
      error = ec ? "cannot read " + it->path().string()
                 : "file larger than 1 GiB, the most an archive entry may hold: " + it->path().string();
      return false;
    }
    files.push_back({name, it->path().string(), size});
  }
  // Directory listings have no fixed order. Sorting gives the same archive layout for the same set
  // of names on any host.
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
  return true;
}

// A 24-bit BMP as a top-down picture, or false for any other kind.
bool BmpToPicture(const std::string& bytes, DecodedPicture& out) {
  DibImage dib;
  if (DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), dib) != BmpError::None) return false;
  // A picture outside these limits is not an error for the packer: MakeMvaEntry then compresses
  // the BMP bytes with LZSS instead.
  if (dib.bits_per_pixel() != 24 || dib.width > 65535 || dib.height > 65535) return false;
  // Widened before multiplying, as 65535 * 65535 is 4294836225 and does not fit a signed 32-bit
  // integer.
  if (static_cast<int64_t>(dib.width) * dib.height > kMaxDecodedPixels) return false;
  out.width = dib.width;
  out.height = dib.height;
  out.bgr.resize(static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height) * 3);
  // Rows are copied one by one because DIB rows are padded and those of the picture are not.
  for (int32_t y = 0; y < dib.height; ++y) std::copy_n(dib.row(y), static_cast<size_t>(dib.width) * 3, out.Pixel(0, y));
  return true;
}

std::string PictureToBmp(const DecodedPicture& picture) {
  DibImage dib;
  // An empty string means failure. A real BMP has at least its headers, so UnpackArchive can tell
  // the two apart.
  if (!AllocateDib(dib, picture.width, picture.height, 24)) return std::string();
  for (int32_t y = 0; y < picture.height; ++y) std::copy_n(picture.Pixel(0, y), static_cast<size_t>(picture.width) * 3, dib.row(y));
  return EncodeBmp(dib);
}

// Readers of these take an MVA entry's bytes as they lie in the archive.
bool ReadAsStored(const std::string& ext) { return ext == "jpg" || ext == "jpeg" || ext == "png" || ext == "lua"; }

// The stored form of one MVA entry: its compression and the bytes to write (taken from bytes).
void MakeMvaEntry(const std::string& name, std::string& bytes, const PackOptions& options, uint8_t& compression,
                  std::string& stored) {
  std::string ext = ExtensionOf(name);
  // Decided before the compress option is looked at: a BMP is stored compressed even with that
  // option off, and even if LZSS makes it longer.
  if (ext == "bmp") {
    DecodedPicture picture;
    // With the spb option set, a BMP that is not 24-bit or is too large falls through to LZSS.
    if (options.spb && BmpToPicture(bytes, picture)) {
      compression = kMvaSpb;
      stored = EncodeSpb(picture);
      return;
    }
    compression = kMvaLzss;
    stored = EncodeLzss(bytes);
    return;
  }
  if (options.compress && !ReadAsStored(ext)) {
    std::string packed = EncodeLzss(bytes);
    // Equal size counts as no gain, so such an entry stays stored and needs no decoding.
    if (packed.size() < bytes.size()) {
      compression = kMvaLzss;
      stored = std::move(packed);
      return;
    }
  }
  compression = kMvaStored;
  // The caller's bytes are moved away here, so anything it needs from them, such as their size,
  // must be taken before the call.
  stored = std::move(bytes);
}

// The index of an archive of the given kind; the MVA fields of entries serve all three kinds.
bool BuildIndexOf(ArchiveKind kind, int32_t prefix, const std::vector<MvaIndexEntry>& entries, std::string& out,
                  std::string& error) {
  if (kind == ArchiveKind::Mva) return BuildMvaIndex(entries, prefix, out, error);
  if (kind == ArchiveKind::Mv2) {
    std::vector<Mv2IndexEntry> mv2;
    // Only name and size pass on. These kinds record neither compression nor an unpacked size, so
    // their entries must hold the plain file bytes.
    for (const MvaIndexEntry& e : entries) mv2.push_back({e.name, e.stored_size});
    return BuildMv2Index(mv2, out, error);
  }
  std::vector<MorvunarcIndexEntry> simple;
  for (const MvaIndexEntry& e : entries) simple.push_back({e.name, e.stored_size});
  return BuildMorvunarcIndex(simple, out, error);
}

}  // namespace

// The conversion comes first because trail bytes of Shift_JIS overlap the C1 range. Judged as raw
// bytes, ordinary characters would be escaped.
std::string PrintableEntryName(const std::string& name_sjis) { return WithoutControlCharacters(SjisToUtf8(name_sjis)); }

// Only the ending of the path decides, without regard to case and without opening the file. On
// false, kind keeps its old value.
bool ArchiveKindFromName(const std::string& path, ArchiveKind& kind) {
  std::string lower = LowerAscii(path);
  if (EndsWith(lower, ".mva")) kind = ArchiveKind::Mva;
  else if (EndsWith(lower, ".mv2")) kind = ArchiveKind::Mv2;
  else if (EndsWith(lower, ".arc")) kind = ArchiveKind::Morvunarc;
  else return false;
  return true;
}

bool PackFolder(const std::string& folder, const std::string& archive_path, const PackOptions& options,
                std::vector<ToolEntry>& packed, std::string& error) {
  if (options.kind != ArchiveKind::Mva && (options.compress || options.spb || options.prefix_a || options.prefix_b)) {
    error = "compression and prefix bytes exist only in MVA archives";
    return false;
  }
  std::vector<SourceFile> files;
  if (!CollectFiles(folder, archive_path, files, error)) return false;
  std::set<std::string> seen;
  for (const SourceFile& f : files) {
    // A host folder may hold both Room.bmp and room.bmp, but lookup ignores case, so one of them
    // could never be reached. The check applies to all three kinds.
    if (!seen.insert(NormaliseMvaName(f.name)).second) {
      error = "two files differ only in letter case: " + PrintableEntryName(f.name);
      return false;
    }
  }
  // The index goes first in every format, and its length depends only on the names: room for it
  // is kept, the entries are written one at a time after it, and the index is filled in last.
  // Only one file (and its compressed form) is in memory at a time.
  int32_t prefix = (options.prefix_a ? 1 : 0) + (options.prefix_b ? 2 : 0);
  std::vector<MvaIndexEntry> index;
  // Sizes start at zero and are filled in as the entries are written. index and files stay in the
  // same order, so position i means the same file in both.
  for (const SourceFile& f : files)
    index.push_back({options.kind == ArchiveKind::Mv2 ? f.name : NormaliseMvaName(f.name), kMvaStored, 0, 0});
  std::string index_bytes;
  // This first build supplies the length to reserve, and it reports index errors before the output
  // is opened.
  if (!BuildIndexOf(options.kind, prefix, index, index_bytes, error)) return false;
  StagedFile out;
  if (!out.Open(archive_path)) {
    error = "cannot write " + archive_path;
    return false;
  }
  out.Write(std::string(index_bytes.size(), '\0'));
  for (size_t i = 0; i < files.size(); ++i) {
    const SourceFile& f = files[i];
    MvaIndexEntry& e = index[i];
    std::string bytes;
    // The size is tested again because the file may have grown since it was collected.
    if (!ReadHostFile(f.host_path, bytes) || bytes.size() > kMaxResourceBytes) {
      error = "cannot read " + f.host_path + (bytes.size() > kMaxResourceBytes ? " (it grew past 1 GiB)" : "");
      return false;
    }
    // Must come before the bytes are handed on, since both branches below may move them out. The 1
    // GiB bound makes the cast exact.
    e.unpacked_size = static_cast<uint32_t>(bytes.size());
    std::string stored;
    if (options.kind == ArchiveKind::Mva) MakeMvaEntry(e.name, bytes, options, e.compression, stored);
    else stored = std::move(bytes);
    // Needed although the input was within the bound: a BMP is compressed without a size
    // comparison and can come out longer.
    if (stored.size() > kMaxResourceBytes) {
      error = "entry would take more than 1 GiB in the archive, the most an entry may hold: " + f.host_path;
      return false;
    }
    // The size so far includes the reserved index. Four entries of exactly 1 GiB already add up to
    // 4294967296, one more than the limit, so they are refused.
    if (out.Size() + stored.size() > 0xFFFFFFFFull) {
      error = "archive would be larger than 4 GiB";
      return false;
    }
    e.stored_size = static_cast<uint32_t>(stored.size());
    out.Write(stored);
  }
  // The names have not changed, so this index is as long as the first one and ends exactly where
  // the first entry begins.
  if (!BuildIndexOf(options.kind, prefix, index, index_bytes, error)) return false;
  out.Overwrite(0, index_bytes.data(), index_bytes.size());
  if (!out.Commit()) {
    error = "cannot write " + archive_path;
    return false;
  }
  // The rows given to the caller are read from the finished file rather than from memory. If this
  // fails, the result is false although the archive has been committed.
  return ListArchive(archive_path, options.kind, prefix, packed, error);
}

bool ListArchive(const std::string& archive_path, ArchiveKind kind, int32_t prefix_length, std::vector<ToolEntry>& entries,
                 std::string& error) {
  entries.clear();
  FileByteSource source;
  if (!source.Open(archive_path)) {
    error = "cannot open " + archive_path;
    return false;
  }
  bool ok = true;
  if (kind == ArchiveKind::Mva) {
    // The callback returns true to continue with the next entry. Positions in the index do not
    // count the prefix, so it is added here: 1000 with a prefix of 3 is listed as 1003.
    ok = ScanMvaIndex(source, prefix_length, [&](const MvaRawEntry& e) {
           entries.push_back({e.name, e.compression, e.position + static_cast<uint64_t>(prefix_length), e.stored_size, e.unpacked_size});
           return true;
         }) == ScanEnd::Complete;
  } else if (kind == ArchiveKind::Mv2) {
    std::vector<Mv2RawEntry> raw;
    ok = ParseMv2Index(source, raw);
    // Without compression both sizes are the same, and the 0 only fills the field: UnpackArchive
    // looks at compression for MVA alone.
    for (const Mv2RawEntry& e : raw) entries.push_back({e.name, 0, e.position, e.size, e.size});
  } else {
    ok = ScanMorvunarcIndex(source, [&](const MorvunarcEntry& e) {
           entries.push_back({e.name, 0, e.position, e.size, e.size});
           return true;
         }) == ScanEnd::Complete;
  }
  // Rows collected before the break remain in entries, so the return value decides whether the
  // list is complete.
  if (!ok) error = "broken archive index: " + archive_path;
  return ok;
}

namespace {

// The host path components of an archive name, or false for a name that must not become a path.
bool SafeComponents(const std::string& name_sjis, std::vector<std::string>& parts) {
  parts.clear();
  // Absolute names and names with a colon are refused whole. A colon cannot be half of a Shift_JIS
  // character, so a byte search is enough.
  if (name_sjis.empty() || name_sjis[0] == '\\' || name_sjis[0] == '/' || name_sjis.find(':') != std::string::npos) return false;
  std::string current;
  auto finish = [&]() {
    // An empty component comes from a doubled or trailing separator; "." and ".." would step
    // within or out of the folder.
    if (current.empty() || current == "." || current == "..") return false;
    std::string utf8 = SjisToUtf8(current);
    // Tested again after the conversion, because a slash or a zero byte in the result would split
    // or cut the host path.
    if (utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos) return false;
    parts.push_back(utf8);
    current.clear();
    return true;
  };
  for (size_t i = 0; i < name_sjis.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(name_sjis[i]);
    // Both bytes are taken together because the second may equal a backslash: 表 is 95 5C, and its
    // 5C must not split the name.
    if (IsSjisLeadByte(b) && i + 1 < name_sjis.size()) {
      current += name_sjis.substr(i, 2);
      ++i;
    } else if (b == '\\' || b == '/') {
      if (!finish()) return false;
    } else {
      current += static_cast<char>(b);
    }
  }
  // Checks the last component too, so a name ending in a separator is refused.
  return finish();
}

bool WriteEntry(const std::string& folder, const std::string& name_sjis, const std::string& bytes, std::string& error) {
  std::vector<std::string> parts;
  if (!SafeComponents(name_sjis, parts)) {
    error = "refusing entry name that is not a plain relative path: " + PrintableEntryName(name_sjis);
    return false;
  }
  // SafeComponents leaves at least one part when it succeeds, so end() - 1 is valid. The last part
  // is the file name.
  std::vector<std::string> dirs(parts.begin(), parts.end() - 1);
  // A symbolic link in place of a folder must fail here, or the entry would be written wherever
  // the link leads.
  if (!MakeFoldersNoFollow(folder, dirs)) {
    error = "cannot make the folders of " + PrintableEntryName(name_sjis);
    return false;
  }
  std::string path = folder;
  for (const std::string& p : parts) path += "/" + p;
  ExclusiveFile file;
  // Existing files are not replaced. A second entry of the same name, or a repeated unpack into
  // the same folder, therefore ends with this error.
  if (!file.Create(path, 0644)) {
    error = "cannot create " + WithoutControlCharacters(path) + " (it exists already?)";
    return false;
  }
  if (!file.Write(bytes.data(), bytes.size()) || !file.Finish()) {
    error = "cannot write " + WithoutControlCharacters(path);
    return false;
  }
  return true;
}

}  // namespace

bool UnpackArchive(const std::string& archive_path, ArchiveKind kind, int32_t prefix_length, const std::string& folder,
                   std::string& error) {
  std::vector<ToolEntry> entries;
  if (!ListArchive(archive_path, kind, prefix_length, entries, error)) return false;
  FileByteSource source;
  if (!source.Open(archive_path)) {
    error = "cannot open " + archive_path;
    return false;
  }
  std::error_code ec;
  fs::create_directory(folder, ec);
  // The error of the creation is ignored because this test settles the matter: an existing folder
  // is fine, while a symbolic link is refused even if it leads to a folder.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) {
    error = "not a folder: " + folder;
    return false;
  }
  for (const ToolEntry& e : entries) {
    std::string bytes;
    // For the plain kinds the range is checked before the buffer is sized, so a false size in the
    // index fails without allocating that much.
    bool ok = kind == ArchiveKind::Mva
                  ? ReadMvaEntryFrom(source, e.compression, e.position, e.stored_size, e.unpacked_size, EntryForm::Unpacked, bytes)
                  : e.stored_size <= kMaxResourceBytes && RangeInside(e.position, e.stored_size, source.Size());
    if (ok && kind != ArchiveKind::Mva) {
      bytes.resize(e.stored_size);
      ok = source.ReadAt(static_cast<int64_t>(e.position), bytes.data(), bytes.size());
    }
    // The reader leaves SPB data encoded, so the picture is decoded here and written as a BMP
    // under the entry's own name.
    if (ok && kind == ArchiveKind::Mva && e.compression == kMvaSpb) {
      DecodedPicture picture;
      ok = DecodeSpb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture) == SpbStatus::Ok;
      if (ok) bytes = PictureToBmp(picture);
      // Catches a failed conversion to BMP. Empty entries of other kinds do not come this way and
      // are written as empty files.
      ok = ok && !bytes.empty();
    }
    if (!ok) {
      error = "broken entry " + PrintableEntryName(e.name) + " in " + archive_path;
      return false;
    }
    if (!WriteEntry(folder, e.name, bytes, error)) return false;
  }
  return true;
}

// The ending is compared without regard to case, and a name with any other ending gets the key for
// .dat.
unsigned char ScrambleKeyFor(const std::string& path) {
  return EndsWith(LowerAscii(path), ".zat") ? kScrambleKeyZat : kScrambleKeyDat;
}

namespace {

// Drops a carriage return only directly before a line feed: "a\r\nb\rc" becomes "a\nb\rc".
std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

bool ReadFolderScripts(const std::string& folder, std::string& text, std::string& error) {
  // Keyed by lower-cased name so that 0.TXT is found as 0.txt. If two names differ only in case,
  // the first one listed is kept.
  std::map<std::string, std::string> by_lower;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
    if (fs::is_regular_file(e.symlink_status(ec))) by_lower.emplace(LowerAscii(e.path().filename().string()), e.path().string());
  bool any = false;
  // Counting joins the files in numeric order, 2 before 10, whatever order the folder lists them
  // in. Gaps in the numbering are skipped.
  for (int i = 0; i < kScriptFileCount; ++i) {
    auto it = by_lower.find(std::to_string(i) + ".txt");
    // For 7 the name 7.txt is tried first and then 07.txt. If both exist, only the first is used.
    if (it == by_lower.end() && i < 10) it = by_lower.find("0" + std::to_string(i) + ".txt");
    if (it == by_lower.end()) continue;
    std::string part;
    if (!ReadHostFile(it->second, part)) {
      error = "cannot read " + it->second;
      return false;
    }
    text += WithoutCarriageReturns(part);
    // Keeps the last line of one file from running into the first line of the next when the file
    // has no line end of its own.
    text += '\n';
    any = true;
  }
  if (!any) error = "no numbered script files (0.txt ... 99.txt) in " + folder;
  return any;
}

// XOR with the same key undoes itself, so this one function serves both scrambling and
// unscrambling.
bool XorInto(const std::string& in, const std::string& out_path, unsigned char key, std::string& error) {
  std::string out = in;
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  if (!WriteFileAtomically(out_path, out)) {
    error = "cannot write " + out_path;
    return false;
  }
  return true;
}

}  // namespace

bool ScrambleScript(const std::string& source, const std::string& out_path, unsigned char key, std::string& error) {
  std::string text;
  std::error_code ec;
  if (fs::is_directory(source, ec)) {
    if (!ReadFolderScripts(source, text, error)) return false;
  } else {
    if (!ReadHostFile(source, text)) {
      error = "cannot read " + source;
      return false;
    }
    // A single file gets no line feed added at its end, unlike the files joined from a folder.
    text = WithoutCarriageReturns(text);
  }
  return XorInto(text, out_path, key, error);
}

// Gives back the text as it was scrambled: one file with plain line feeds, not the separate
// numbered files it may have come from.
bool UnscrambleScript(const std::string& in_path, const std::string& out_path, unsigned char key, std::string& error) {
  std::string data;
  if (!ReadHostFile(in_path, data)) {
    error = "cannot read " + in_path;
    return false;
  }
  return XorInto(data, out_path, key, error);
}
