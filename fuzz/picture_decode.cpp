// Feeds arbitrary bytes to the picture decoders: as a BMP, as a JPEG, and as a PNG file through the PNG reader module (split into colour and mask, two cells, and plain). A
// decoded picture must have a usable size and exactly the pixel bytes its size asks for.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ext/png_module.h"
#include "gfx/bmp_codec.h"
#include "gfx/picture_decoders.h"
#include "platform/native_modules.h"

namespace {

const std::string& PngPath() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/morvane-fuzz-picture-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    return std::string(tmpl) + "/input.png";
  }();
  return path;
}

void CheckDib(const DibImage& dib) {
  if (dib.empty()) return;
  if (dib.width < 1 || dib.height < 1) __builtin_trap();
  if (dib.bits.size() != static_cast<size_t>(DibStride(dib.bits_per_pixel(), dib.width)) * static_cast<size_t>(dib.height))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterPngModule(), true);
  (void)registered;

  DibImage bmp;
  if (DecodeBmp(data, size, bmp) == BmpError::None) CheckDib(bmp);

  DibImage jpeg;
  if (DecodeJpeg(data, size, jpeg)) {
    if (jpeg.width > kMaxPictureDimension || jpeg.height > kMaxPictureDimension) __builtin_trap();
    CheckDib(jpeg);
  }

  {
    std::ofstream out(PngPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void* module = OpenModule("mvpng.dll");
  auto get_info = reinterpret_cast<PngGetInfoEntry>(ModuleEntry(module, "PngGetInfo"));
  auto load = reinterpret_cast<PngLoadEntry>(ModuleEntry(module, "PngLoad"));
  const int32_t layouts[3][2] = {{0, 1}, {1, 1}, {1, 2}};  // split, cells
  for (const auto& layout : layouts) {
    int32_t w = 0, h = 0;
    if (!get_info(&w, &h, PngPath().c_str(), 0, layout[0], layout[1])) continue;
    if (w < 1 || h < 1 || w > kMaxPngDimension || h > kMaxPngDimension) __builtin_trap();
    DibImage target;
    if (!AllocateDib(target, layout[0] ? 2 * w : w, h, 24)) continue;
    if (!load(target.bits.data())) __builtin_trap();
  }
  CloseModule(module);
  return 0;
}
