/*
 * Joins the BMP codec to game files: a file that cannot be read is reported to the caller as
 * false, while bytes that do not decode go to FatalErrorf.
 */
#include "gfx/bmp_file.h"

#include "app/fatal_error.h"
#include "gfx/bmp_codec.h"
#include "platform/files.h"
#include "platform/staged_file.h"

namespace {

void DecodeOrFail(EngineState& s, Surface& surface, const uint8_t* data, size_t size) {
  if (DecodeBmp(data, size, surface.dib) != BmpError::None) FatalErrorf(s, "エラー", "ロード失敗!");
}

}  // namespace

bool LoadBmpFile(EngineState& s, Surface& surface, const std::string& sjis_name) {
  surface.dib = DibImage{};
  std::string bytes;
  if (!ReadGameFile(sjis_name, bytes, false)) return false;
  DecodeOrFail(s, surface, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

void LoadBmpMemory(EngineState& s, Surface& surface, const uint8_t* data, size_t size) {
  DecodeOrFail(s, surface, data, size);
}

bool SaveBmpFile(const DibImage& dib, const std::string& sjis_name) {
  const std::string bytes = EncodeBmp(dib);
  // Returns before any path is resolved, so an empty picture does not replace an existing file.
  if (bytes.empty()) return false;
  return WriteFileAtomically(HostPathForWrite(sjis_name), bytes);
}
