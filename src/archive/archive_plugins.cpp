/*
 * Resolves resources through the script's plug-in tables, whose entries are two-part strings split
 * at '|'. For an archive lookup the entries are tried in table order: the built-in format is read
 * directly, other modules are asked first where the entry lies and then to write it out. Picture
 * and sound lookups are two steps: find the module for an extension, then pass it to the matching
 * load or convert call. Each call into a module first checks that its path stays in the game
 * folder, then resolves the function through the DLL cache in EngineState.
 */
#include "archive/archive_plugins.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/dll_cache.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/archive_names.h"
#include "archive/entry_reader.h"
#include "archive/plugin_interface.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/sjis.h"

bool SplitPluginEntry(const std::string& entry, std::string& left, std::string& right) {
  // A '|' byte can also be the second half of a Shift_JIS character, so a plain find could cut a
  // name in two. Only the first separator counts: "a|b|c" gives "a" and "b|c".
  size_t bar = FindSjisByte(entry, '|');
  if (bar == std::string::npos) return false;
  left = entry.substr(0, bar);
  right = entry.substr(bar + 1);
  return true;
}

bool IsMorvunarcModule(const std::string& dll_sjis) { return NormaliseMvaName(BaseNameOf(dll_sjis)) == "morvunarc.dll"; }

std::optional<MorvunarcEntry> FindInMorvunarc(const ByteSource& archive, const std::string& wanted) {
  std::optional<MorvunarcEntry> found;
  ScanMorvunarcIndex(archive, [&](const MorvunarcEntry& e) {
    if (e.name != wanted) return true;
    // Stopping here makes the first of several equal names win.
    found = e;
    return false;
  });
  return found;
}

namespace {

// False lets the caller go on to the next table entry; this covers an absent archive and a name
// not found. A matching entry whose bytes lie outside the archive is a broken-archive error
// instead.
bool ExtractFromMorvunarc(EngineState& s, const std::string& archive_sjis, const std::string& name_sjis, ExclusiveFile& file,
                          uint64_t max_bytes, bool& too_large) {
  if (!GameFileExists(archive_sjis)) return false;
  auto host = ResolveGamePath(archive_sjis);
  FileByteSource archive;
  if (!host || !archive.Open(*host)) return false;
  auto entry = FindInMorvunarc(archive, NormaliseMvaName(name_sjis));
  if (!entry) return false;
  if (entry->size > max_bytes) {
    too_large = true;
    return true;
  }
  if (!RangeInside(entry->position, entry->size, archive.Size())) BrokenArchive(s, archive_sjis);
  if (!CopyRangeToFile(archive, entry->position, entry->size, file))
    FatalErrorf(s, "エラー", "%sが開けませんでした。", Utf8ToSjis(file.path()).c_str());
  return true;
}

bool ExtractWithModule(EngineState& s, const std::string& archive_sjis, const std::string& dll, const std::string& name_sjis,
                       ExclusiveFile& file, uint64_t max_bytes, bool& too_large) {
  if (!StaysInGameFolder(dll)) return false;
  auto get_info = reinterpret_cast<MorvGetFileInfo>(DllCacheResolve(s.dlls, dll, "GetFileInfo"));
  auto get_file = reinterpret_cast<MorvGetFile>(DllCacheResolve(s.dlls, dll, "GetFile"));
  if (!get_info || !get_file) return false;
  auto host = ResolveGamePath(archive_sjis);
  if (!host) return false;
  MorvPluginFileInfo info;
  // Zeroed so that a position the module leaves unset reads as 0, which means not found.
  std::memset(&info, 0, sizeof info);
  if (get_info(host->c_str(), 0, name_sjis.c_str(), 128, &info) != kMorvPluginSuccess || info.position == 0) return false;
  // GetFile takes a signed position, so a larger value would turn negative in the cast below.
  if (info.position > static_cast<uint64_t>(INT64_MAX)) return false;
  if (info.file_size > max_bytes) {
    too_large = true;
    return true;
  }
  return get_file(host->c_str(), static_cast<int64_t>(info.position), file.path().c_str(), 0, nullptr, 0) == kMorvPluginSuccess;
}

}  // namespace

bool ExtractThroughArchivePlugins(EngineState& s, const std::string& name_sjis, ExclusiveFile& file, uint64_t max_bytes,
                                  bool& too_large) {
  // too_large is only ever set to true on this path, so the caller must clear it beforehand.
  for (const std::string& entry : s.archives.archive_plugins) {
    std::string archive, dll;
    if (!SplitPluginEntry(entry, archive, dll)) continue;
    bool done = IsMorvunarcModule(dll) ? ExtractFromMorvunarc(s, archive, name_sjis, file, max_bytes, too_large)
                                       : ExtractWithModule(s, archive, dll, name_sjis, file, max_bytes, too_large);
    if (done) return true;
  }
  return false;
}

std::string FindPicturePlugin(const EngineState& s, const std::string& extension) {
  for (const std::string& entry : s.archives.picture_plugins) {
    std::string dll, ext;
    if (SplitPluginEntry(entry, dll, ext) && ext == extension) return dll;
  }
  return std::string();
}

namespace {

bool CopyPluginPicture(const MorvPluginPicture& p, DecodedPicture& out) {
  if (!p.bits || p.width <= 0 || p.height <= 0) return false;
  // Multiplied in 64 bits, before anything is allocated: 4096 x 4096 just passes, 4097 x 4096 does
  // not.
  if (static_cast<int64_t>(p.width) * p.height > kMaxDecodedPixels) return false;
  if (p.bits_per_pixel != 24 && p.bits_per_pixel != 8) return false;
  int64_t row_bytes = static_cast<int64_t>(p.width) * (p.bits_per_pixel / 8);
  // Rows may be padded: 5 pixels at 24 bits need 15 bytes, so a stride of 16 passes. Negative
  // strides fail here; row order comes from bottom_up alone.
  if (p.stride < row_bytes) return false;
  out.width = p.width;
  out.height = p.height;
  out.bgr.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
  for (int32_t row = 0; row < p.height; ++row) {
    // With height 3 and bottom_up set, output row 0 reads source row 2.
    int32_t source_row = p.bottom_up ? p.height - 1 - row : row;
    const uint8_t* in = p.bits + static_cast<size_t>(source_row) * static_cast<size_t>(p.stride);
    uint8_t* dst = out.Pixel(0, row);
    if (p.bits_per_pixel == 24) {
      std::memcpy(dst, in, static_cast<size_t>(row_bytes));
      continue;
    }
    for (int32_t x = 0; x < p.width; ++x) {
      // The lowest palette byte is blue: 0x00102030 is stored as 0x30, 0x20, 0x10.
      uint32_t c = p.palette[in[x]];
      dst[3 * x] = static_cast<uint8_t>(c);
      dst[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      dst[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return true;
}

}  // namespace

bool LoadPictureThroughPlugin(EngineState& s, const std::string& dll_sjis, const char* data, int64_t size, unsigned flag,
                              DecodedPicture& out) {
  if (!StaysInGameFolder(dll_sjis)) return false;
  auto get_picture = reinterpret_cast<MorvGetPicture>(DllCacheResolve(s.dlls, dll_sjis, "GetPicture"));
  if (!get_picture) return false;
  MorvPluginPicture picture;
  std::memset(&picture, 0, sizeof picture);
  int result = get_picture(data, size, flag, &picture, nullptr, 0);
  bool ok = result == kMorvPluginSuccess && CopyPluginPicture(picture, out);
  // Runs on failure too, since the module may have allocated bits before failing; if it did not,
  // the memset left a null pointer, which free ignores.
  std::free(picture.bits);
  return ok;
}

std::string FindSoundConverter(const EngineState& s, const std::string& extension) {
  for (const std::string& entry : s.archives.sound_plugins) {
    std::string dll, ext;
    if (SplitPluginEntry(entry, dll, ext) && ext == extension) return dll;
  }
  return std::string();
}

// True means only that the converter was called; its return value is not used.
bool RunSoundConverter(EngineState& s, const std::string& dll_sjis, const std::string& source_path, const std::string& dest_path) {
  if (!StaysInGameFolder(dll_sjis)) return false;
  auto expand = reinterpret_cast<MorvSoundExpand>(DllCacheResolve(s.dlls, dll_sjis, "expand"));
  if (!expand) return false;
  expand(source_path.c_str(), dest_path.c_str());
  return true;
}
