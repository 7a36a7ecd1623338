#include "gfx/picture_files.h"

#include <cstring>

#include "app/dll_cache.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/archive_plugins.h"
#include "archive/entry_reader.h"
#include "archive/mv2_lookup.h"
#include "archive/mva_lookup.h"
#include "archive/resource_lookup.h"
#include "archive/spb.h"
#include "gfx/bmp_file.h"
#include "gfx/image_tag.h"
#include "gfx/picture_decoders.h"
#include "platform/byte_order.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Removes a temporary copy when the load is over, also when it ends in a fatal error.
struct TemporaryCopy {
  std::string host_path;
  ~TemporaryCopy() {
    if (!host_path.empty()) RemoveHostFile(host_path);
  }
};

bool PictureFromDecoded(const DecodedPicture& picture, Surface& surface) {
  if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPictureDimension ||
      picture.height > kMaxPictureDimension ||
      picture.bgr.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3 ||
      !CreateSurface(surface, picture.width, picture.height, 24))
    return false;
  for (int32_t y = 0; y < picture.height; ++y)
    std::memcpy(surface.dib.row(y), picture.Pixel(0, y), static_cast<size_t>(picture.width) * 3);
  return true;
}

void LoadSpb(const std::string& bytes, Surface& surface) {
  // The size leads the data (16-bit big-endian width, then height); a picture too large to be
  // used is refused before it is decoded.
  if (bytes.size() >= 4) {
    const int32_t width = LoadBigEndian16(Bytes(bytes));
    const int32_t height = LoadBigEndian16(Bytes(bytes) + 2);
    if (width > kMaxPictureDimension || height > kMaxPictureDimension) return;
  }
  DecodedPicture picture;
  if (DecodeSpb(Bytes(bytes), bytes.size(), picture) == SpbStatus::Ok) PictureFromDecoded(picture, surface);
}

// PngGetInfo, a Surface of the reported size (twice as wide when split into colour and mask),
// PngLoad into its pixels. The Surface stays without a picture when any step fails.
void LoadPngWithModule(EngineState& s, Surface& surface, const std::string& host_path, uint64_t offset) {
  if (offset > static_cast<uint64_t>(INT32_MAX)) return;
  const int32_t split = surface.trans_mode == TransMode::ALPHA ? 1 : 0;
  int32_t width = 0, height = 0;
  if (!s.pictures.png_get_info(&width, &height, host_path.c_str(), static_cast<int32_t>(offset), split, surface.cells))
    return;
  if (width < 1 || height < 1 || width > kMaxPictureDimension || height > kMaxPictureDimension) return;
  if (!CreateSurface(surface, split ? 2 * width : width, height, 24)) return;
  if (!s.pictures.png_load(surface.dib.bits.data())) surface.dib = DibImage{};
}

bool LoadThroughPlugin(EngineState& s, Surface& surface, const std::string& dll, const char* data, int64_t size, unsigned flag) {
  DecodedPicture picture;
  return LoadPictureThroughPlugin(s, dll, data, size, flag, picture) && PictureFromDecoded(picture, surface);
}

// A file on disk, loose or a temporary copy, by the extension of the picture's name.
void LoadFileByExtension(EngineState& s, Surface& surface, const std::string& host_path, const std::string& ext) {
  std::string bytes;
  if (ext == "bmp") {
    if (ReadHostFile(host_path, bytes)) LoadBmpMemory(s, surface, Bytes(bytes), bytes.size());
  } else if (ext == "jpg" || ext == "jpeg") {
    if (!ReadHostFile(host_path, bytes) || !DecodeJpeg(Bytes(bytes), bytes.size(), surface.dib))
      FatalErrorf(s, "エラー", "JPEGがロード出来ません。OLEが使えません");
  } else if (ext == "png" && PngModuleReady(s)) {
    LoadPngWithModule(s, surface, host_path, 0);
  } else if (ext == "spb") {
    if (ReadHostFile(host_path, bytes)) LoadSpb(bytes, surface);
  } else {
    const std::string dll = FindPicturePlugin(s, ext);
    if (!dll.empty()) LoadThroughPlugin(s, surface, dll, host_path.c_str(), 0, 0);
  }
}

void LoadMv2Entry(EngineState& s, Surface& surface, const Mv2Location& at, const std::string& ext) {
  std::string bytes;
  if (ext == "bmp") {
    ReadMv2Entry(s, at, bytes);
    LoadBmpMemory(s, surface, Bytes(bytes), bytes.size());
  } else if (ext == "jpg" || ext == "jpeg") {
    ReadMv2Entry(s, at, bytes);
    if (!DecodeJpeg(Bytes(bytes), bytes.size(), surface.dib)) FatalErrorf(s, "エラー", "JPEGのロードに失敗しました。");
  } else {
    LoadPngWithModule(s, surface, at.host_path, at.position);
  }
}

void LoadMvaEntry(EngineState& s, Surface& surface, const MvaLocation& at, const std::string& ext) {
  std::string bytes;
  if (ext == "bmp") {
    if (at.compression == kMvaStored) FatalErrorf(s, "エラー", "BMPが圧縮されていません");
    if (at.compression == kMvaSpb) {
      ReadMvaEntry(s, at, EntryForm::Stored, bytes);
      LoadSpb(bytes, surface);
    } else {
      ReadMvaEntry(s, at, EntryForm::Unpacked, bytes);
      LoadBmpMemory(s, surface, Bytes(bytes), bytes.size());
    }
  } else if (ext == "jpg" || ext == "jpeg") {
    // The bytes are decoded in memory; JPEG data that cannot be decoded there cannot be decoded
    // from a file copy either, so the report is the one of an undecodable JPEG file.
    ReadMvaEntry(s, at, EntryForm::Stored, bytes);
    if (!DecodeJpeg(Bytes(bytes), bytes.size(), surface.dib)) FatalErrorf(s, "エラー", "JPEGがロード出来ません。OLEが使えません");
  } else {
    LoadPngWithModule(s, surface, at.host_path, at.position + static_cast<uint64_t>(MvaPrefixLength(s.archives)));
  }
}

// Another kind of picture in an MVA archive: the stored bytes through the picture plug-in for
// its extension. False when the plug-in could not make a picture.
bool LoadMvaEntryThroughPlugin(EngineState& s, Surface& surface, const MvaLocation& at, const std::string& name,
                               const std::string& ext) {
  const std::string dll = FindPicturePlugin(s, ext);
  if (dll.empty()) FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", name.c_str());
  std::string bytes;
  ReadMvaEntry(s, at, EntryForm::Stored, bytes);
  return LoadThroughPlugin(s, surface, dll, bytes.data(), static_cast<int64_t>(bytes.size()), 1);
}

}  // namespace

bool PngModuleReady(EngineState& s) {
  PictureLoadState& p = s.pictures;
  if (!p.png_probed) {
    p.png_probed = true;
    for (const char* dll : {"dll\\mvpng.dll", "mvpng.dll"}) {
      auto load = reinterpret_cast<PngLoadEntry>(DllCacheResolve(s.dlls, dll, "PngLoad"));
      auto get_info = reinterpret_cast<PngGetInfoEntry>(DllCacheResolve(s.dlls, dll, "PngGetInfo"));
      if (load && get_info) {
        p.png_load = load;
        p.png_get_info = get_info;
        break;
      }
    }
  }
  return p.png_load && p.png_get_info;
}

PictureFileResult LoadPictureFile(EngineState& s, Surface& surface, const std::string& name) {
  const std::string ext = PictureExtension(name);
  if (GameFileExists(name)) {
    if (auto host = ResolveGamePath(name)) LoadFileByExtension(s, surface, *host, ext);
    return {};
  }
  const bool engine_kind = ext == "bmp" || ext == "jpg" || ext == "jpeg" || (ext == "png" && PngModuleReady(s));
  if (s.archives.mv2_on) {
    const auto at = FindInMv2(s, name);
    if (engine_kind) {
      if (!at) return {MissKind::Archive};
      LoadMv2Entry(s, surface, *at, ext);
      return {};
    }
    if (at) FatalErrorf(s, "エラー", "MV2形式はBMP,JPEG,PNG以外には対応していません。");
  }
  if (s.archives.mva_on) {
    const auto at = FindInMva(s, name);
    if (engine_kind) {
      if (!at) return {MissKind::Archive};
      LoadMvaEntry(s, surface, *at, ext);
      return {};
    }
    if (at && LoadMvaEntryThroughPlugin(s, surface, *at, name, ext)) return {};
  }
  TemporaryCopy copy{ExpandToTempFile(s, name)};
  if (copy.host_path.empty()) return {MissKind::Nowhere};
  LoadFileByExtension(s, surface, copy.host_path, ext);
  return {};
}
