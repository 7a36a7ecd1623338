/*
 * Turns BMP bytes into a DibImage and back, with every read of the input bounded by a length check
 * made beforehand. DecodeBmp parses both headers, then settles depth, dimensions, palette size and
 * pixel size in that order, since each later figure is computed from the earlier ones. Only then
 * does it allocate the picture and pass each stored row through ConvertRow, which widens it to the
 * 8 or 24 bits kept. The picture is built in a local and moved out at the end. EncodeBmp writes
 * fresh headers from the picture's own figures and appends palette and bits unchanged.
 */
#include "gfx/bmp_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace {

int32_t LoadLittleEndianI32(const uint8_t* p) { return static_cast<int32_t>(LoadLittleEndian32(p)); }

// Fields are loaded by byte offset rather than by copying the struct, because the 32-bit size at
// offset 2 does not sit where ordinary struct alignment would put it.
BmpFileHeader ParseFileHeader(const uint8_t* p) {
  BmpFileHeader h;
  h.type = LoadLittleEndian16(p);
  h.size = LoadLittleEndian32(p + 2);
  h.reserved1 = LoadLittleEndian16(p + 6);
  h.reserved2 = LoadLittleEndian16(p + 8);
  h.off_bits = LoadLittleEndian32(p + 10);
  return h;
}

BmpInfoHeader ParseInfoHeader(const uint8_t* p) {
  BmpInfoHeader h;
  h.size = LoadLittleEndian32(p);
  h.width = LoadLittleEndianI32(p + 4);
  h.height = LoadLittleEndianI32(p + 8);
  h.planes = LoadLittleEndian16(p + 12);
  h.bit_count = LoadLittleEndian16(p + 14);
  h.compression = LoadLittleEndian32(p + 16);
  h.size_image = LoadLittleEndian32(p + 20);
  h.x_pels_per_meter = LoadLittleEndianI32(p + 24);
  h.y_pels_per_meter = LoadLittleEndianI32(p + 28);
  h.clr_used = LoadLittleEndian32(p + 32);
  h.clr_important = LoadLittleEndian32(p + 36);
  return h;
}

// Repeats the top three bits in the low three so the full range is reached: 31 gives 248 | 7 =
// 255, 16 gives 128 | 4 = 132, 0 stays 0. The argument must already be masked to 5 bits.
uint8_t Expand5(uint32_t c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); }

// One stored row of `depth` bits per pixel into one row of the picture as kept (8 or 24 bits).
void ConvertRow(int32_t depth, const uint8_t* in, uint8_t* out, int32_t width) {
  switch (depth) {
    case 1:
      // The leftmost pixel is the highest bit: x = 9 reads bit 6 of in[1].
      for (int32_t x = 0; x < width; ++x) out[x] = (in[x / 8] >> (7 - x % 8)) & 1;
      break;
    case 4:
      for (int32_t x = 0; x < width; ++x) out[x] = (x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 0x0F;
      break;
    case 8: std::memcpy(out, in, static_cast<size_t>(width)); break;
    case 16:
      for (int32_t x = 0; x < width; ++x, out += 3) {
        // Blue is in the lowest five bits and red in bits 10 to 14, so 0x7C00 becomes the bytes 0,
        // 0, 255. Bit 15 is ignored.
        const uint32_t v = LoadLittleEndian16(in + 2 * static_cast<size_t>(x));
        out[0] = Expand5(v & 31);
        out[1] = Expand5((v >> 5) & 31);
        out[2] = Expand5((v >> 10) & 31);
      }
      break;
    case 24: std::memcpy(out, in, 3 * static_cast<size_t>(width)); break;
    case 32:
      // The fourth byte of each stored pixel is dropped.
      for (int32_t x = 0; x < width; ++x, out += 3) std::memcpy(out, in + 4 * static_cast<size_t>(x), 3);
      break;
    default: break;
  }
}

}  // namespace

const char* BmpErrorName(BmpError error) {
  switch (error) {
    case BmpError::None: return "none";
    case BmpError::Truncated: return "truncated";
    case BmpError::BadDimensions: return "bad dimensions";
    case BmpError::UnsupportedDepth: return "unsupported depth";
    case BmpError::BadPalette: return "bad palette";
    case BmpError::TooLarge: return "too large";
  }
  return "unknown";
}

BmpError DecodeBmp(const uint8_t* data, size_t size, DibImage& out) {
  out = DibImage{};
  // Guarantees the 54 bytes the two parsers read without checks of their own.
  if (data == nullptr || size < kBmpFileHeaderSize + kBmpInfoHeaderSize) return BmpError::Truncated;
  const BmpFileHeader file_header = ParseFileHeader(data);
  BmpInfoHeader info = ParseInfoHeader(data + kBmpFileHeaderSize);

  const int32_t depth = info.bit_count;
  const int32_t palette_count = PaletteCountForDepth(depth);
  if (palette_count < 0) return BmpError::UnsupportedDepth;
  if (info.width <= 0 || info.height == 0) return BmpError::BadDimensions;
  const bool top_down = info.height < 0;
  // Widened before negating, because INT32_MIN has no positive int32_t counterpart. The narrowing
  // back comes only after the limit check.
  const int64_t height64 = top_down ? -int64_t{info.height} : info.height;
  if (info.width > kMaxDibDimension || height64 > kMaxDibDimension) return BmpError::TooLarge;
  const int32_t width = info.width;
  const int32_t height = static_cast<int32_t>(height64);

  // Stays 0 for depths without a palette even if the header names colours used, so their pixels
  // are taken right after the headers. The cap below also bounds the palette copy.
  uint32_t entries = 0;
  if (palette_count > 0) {
    entries = info.clr_used != 0 ? info.clr_used : static_cast<uint32_t>(palette_count);
    if (entries > static_cast<uint32_t>(palette_count)) return BmpError::BadPalette;
  }
  // A 4-bit picture with 0 colours used has 16 entries, so its pixels start at 54 + 64 = 118.
  const size_t pixels_at = kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * size_t{entries};
  // Must precede the subtraction size - pixels_at below, which is unsigned and would wrap on a
  // short block.
  if (size < pixels_at) return BmpError::Truncated;

  const int32_t kept_depth = palette_count > 0 ? 8 : 24;
  // Stride of the rows in the block, at the file's depth; the kept picture has its own stride,
  // reached through dib.row().
  const int64_t stored_stride = DibStride(depth, width);
  if (stored_stride * height > kMaxDibBytes) return BmpError::TooLarge;
  const size_t stored_bytes = static_cast<size_t>(stored_stride) * static_cast<size_t>(height);
  // Compressed data can be shorter than the plain rows, so the length is demanded only when the
  // pixels will be read.
  if (info.compression == 0 && size - pixels_at < stored_bytes) return BmpError::Truncated;
  DibImage dib;
  if (!AllocateDib(dib, width, height, kept_depth)) return BmpError::TooLarge;
  if (entries > 0) std::memcpy(dib.palette.data(), data + kBmpFileHeaderSize + kBmpInfoHeaderSize, 4 * size_t{entries});

  dib.file_header = file_header;
  // From here the header describes the kept picture, not the file. Storing the entry count matters
  // for a 4-bit source with 0 colours used: left at 0, it would later mean the full palette of an
  // 8-bit picture instead of 16 colours.
  info.height = height;
  if (depth != kept_depth) {
    info.bit_count = static_cast<uint16_t>(kept_depth);
    info.size_image = static_cast<uint32_t>(dib.image_size);
    info.clr_used = entries;
  }
  dib.info_header = info;

  if (info.compression == 0) {
    for (int32_t k = 0; k < height; ++k) {
      const uint8_t* in = data + pixels_at + static_cast<size_t>(stored_stride) * static_cast<size_t>(k);
      // Stored row k is image row height - 1 - k, or image row k when rows are stored top-down.
      ConvertRow(depth, in, dib.row(top_down ? k : height - 1 - k), width);
    }
  }
  out = std::move(dib);
  return BmpError::None;
}

// The bits go out as one block under a positive height, so they must already lie bottom-up with
// BMP row padding.
std::string EncodeBmp(const DibImage& dib) {
  if (dib.empty()) return {};
  uint32_t entries = 0;
  if (dib.palette_count > 0) {
    entries = dib.info_header.clr_used != 0 ? dib.info_header.clr_used : static_cast<uint32_t>(dib.palette_count);
    // Keeps the palette append within the picture's own palette if the header names more colours.
    entries = std::min(entries, static_cast<uint32_t>(dib.palette_count));
  }
  const uint32_t pixels_at = static_cast<uint32_t>(kBmpFileHeaderSize + kBmpInfoHeaderSize) + 4 * entries;
  const uint32_t file_size = pixels_at + static_cast<uint32_t>(dib.bits.size());

  std::string out;
  out.reserve(file_size);
  PutLittleEndian16(out, kBmpSignature);
  PutLittleEndian32(out, file_size);
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, 0);
  PutLittleEndian32(out, pixels_at);

  PutLittleEndian32(out, kBmpInfoHeaderSize);
  PutLittleEndian32(out, static_cast<uint32_t>(dib.width));
  PutLittleEndian32(out, static_cast<uint32_t>(dib.height));
  PutLittleEndian16(out, 1);
  PutLittleEndian16(out, static_cast<uint32_t>(dib.bits_per_pixel()));
  PutLittleEndian32(out, 0);  // compression
  PutLittleEndian32(out, 0);  // image size
  PutLittleEndian32(out, static_cast<uint32_t>(dib.info_header.x_pels_per_meter));
  PutLittleEndian32(out, static_cast<uint32_t>(dib.info_header.y_pels_per_meter));
  // A 0 is passed on as 0; readers take it as the full palette, which is the number of entries
  // written.
  PutLittleEndian32(out, dib.info_header.clr_used != 0 ? entries : 0);
  PutLittleEndian32(out, 0);  // colours important

  if (entries > 0) out.append(reinterpret_cast<const char*>(dib.palette.data()), 4 * size_t{entries});
  out.append(reinterpret_cast<const char*>(dib.bits.data()), dib.bits.size());
  return out;
}
