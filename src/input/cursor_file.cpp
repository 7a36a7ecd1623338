/*
 * Turns a cursor file held in memory into one top-down BGRA picture with a hot spot. The first
 * four bytes choose the path: a RIFF file is searched for its first icon frame, which then goes
 * through the same directory and image parsers as a plain .cur or .ico. The stages check offsets
 * and lengths against their input before reading, and a refusal at any stage leaves the caller an
 * empty picture.
 */
#include "input/cursor_file.h"

#include <cstring>

namespace {

// Little-endian reads, checked against the end of the input by the caller.
uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// Compares by subtraction because offset + length could wrap: for size 100 and offset 90, a length
// of 20 fails against the 10 left.
bool Fits(size_t size, size_t offset, size_t length) { return offset <= size && length <= size - offset; }

// Bitmap rows are padded to four bytes: 33 pixels of 1 bit round up to two 32-bit words, 8 bytes.
size_t RowBytes(int32_t width, int32_t bits) { return ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4; }

// One image of a .cur/.ico file: a device-independent bitmap whose height covers the colour
// rows and then the 1-bit mask rows.
bool ParseCursorImage(const uint8_t* data, size_t size, CursorPicture& out) {
  if (size < 40) return false;
  const uint32_t header = U32(data);
  if (header < 40 || header > size) return false;
  const int32_t width = S32(data + 4);
  const int32_t double_height = S32(data + 8);
  const uint32_t bits = U16(data + 14);
  const uint32_t compression = U32(data + 16);
  uint32_t colours_used = U32(data + 32);
  // Bounding the sides first keeps the size products further down small enough not to overflow.
  if (width <= 0 || width > kMaxCursorSide || double_height <= 0 || double_height > 2 * kMaxCursorSide) return false;
  if (double_height % 2 != 0 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int32_t height = double_height / 2;
  size_t palette_entries = 0;
  if (bits <= 8) {
    const uint32_t full = 1u << bits;
    // A count of 0 means a full table, 16 entries for 4 bits; a larger count is cut to that.
    palette_entries = colours_used == 0 || colours_used > full ? full : colours_used;
  }
  const size_t palette_at = header;
  if (!Fits(size, palette_at, palette_entries * 4)) return false;
  const size_t colour_at = palette_at + palette_entries * 4;
  const size_t colour_row = RowBytes(width, static_cast<int32_t>(bits));
  const size_t mask_row = RowBytes(width, 1);
  const size_t colour_bytes = colour_row * static_cast<size_t>(height);
  if (!Fits(size, colour_at, colour_bytes)) return false;
  const size_t mask_at = colour_at + colour_bytes;
  // A 32-bit image may come without a mask; the others need theirs.
  const bool has_mask = Fits(size, mask_at, mask_row * static_cast<size_t>(height));
  if (!has_mask && bits != 32) return false;

  out.width = width;
  out.height = height;
  out.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  bool any_alpha = false;
  for (int32_t y = 0; y < height; ++y) {
    // Rows are stored bottom-up.
    const uint8_t* row = data + colour_at + colour_row * static_cast<size_t>(height - 1 - y);
    const uint8_t* mask = has_mask ? data + mask_at + mask_row * static_cast<size_t>(height - 1 - y) : nullptr;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* px = out.bgra.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted by 5.
      const bool transparent = mask != nullptr && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
      if (bits == 32) {
        std::memcpy(px, row + static_cast<size_t>(x) * 4, 4);
        any_alpha |= px[3] != 0;
      } else if (bits == 24) {
        std::memcpy(px, row + static_cast<size_t>(x) * 3, 3);
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        // Pixels are packed from the high bits down: at 4 bits, x = 3 starts at bit 12, so byte 1
        // is shifted by 0 and its low half is the index. An index past the table leaves the pixel
        // black.
        const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index < palette_entries) std::memcpy(px, data + palette_at + index * 4, 3);
      }
      if (bits != 32) px[3] = transparent ? 0 : 255;
    }
  }
  // Alpha that is zero throughout would hide the whole picture, so it is rebuilt from the mask, or
  // set opaque without one.
  if (bits == 32 && !any_alpha) {
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* mask = has_mask ? data + mask_at + mask_row * static_cast<size_t>(height - 1 - y) : nullptr;
      for (int32_t x = 0; x < width; ++x) {
        const bool transparent = mask != nullptr && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
        out.bgra[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
            transparent ? 0 : 255;
      }
    }
  }
  return true;
}

// A .cur or .ico file: a directory of images; the first one is used.
bool ParseIconDirectory(const uint8_t* data, size_t size, CursorPicture& out) {
  if (size < 6 + 16) return false;
  const uint32_t type = U16(data + 2);
  if (U16(data) != 0 || (type != 1 && type != 2) || U16(data + 4) == 0) return false;
  const uint8_t* entry = data + 6;
  const uint32_t length = U32(entry + 8);
  const uint32_t offset = U32(entry + 12);
  if (!Fits(size, offset, length)) return false;
  // The offset counts from the start of the directory, which for an animated file is the start of
  // the frame's data.
  if (!ParseCursorImage(data + offset, length, out)) return false;
  // Icons have no hot spot; a cursor's is clamped into its picture.
  const int32_t hx = type == 2 ? static_cast<int32_t>(U16(entry + 4)) : 0;
  const int32_t hy = type == 2 ? static_cast<int32_t>(U16(entry + 6)) : 0;
  out.hot_x = hx < out.width ? hx : out.width - 1;
  out.hot_y = hy < out.height ? hy : out.height - 1;
  return true;
}

// An .ani file: a RIFF "ACON" file whose "LIST" "fram" chunk holds the frames as "icon" chunks.
bool ParseAnimatedCursor(const uint8_t* data, size_t size, CursorPicture& out) {
  if (size < 12 || std::memcmp(data + 8, "ACON", 4) != 0) return false;
  // The RIFF length leaves out the first 8 bytes. One that overruns the input, or is too short for
  // the form type, gives way to the real size.
  size_t end = 8 + static_cast<size_t>(U32(data + 4));
  if (end > size || end < 12) end = size;
  size_t at = 12;
  while (Fits(end, at, 8)) {
    const uint8_t* chunk = data + at;
    const size_t length = U32(chunk + 4);
    if (!Fits(end, at + 8, length)) return false;
    if (std::memcmp(chunk, "LIST", 4) == 0 && length >= 4 && std::memcmp(chunk + 8, "fram", 4) == 0) {
      size_t inner = at + 12;
      const size_t inner_end = at + 8 + length;
      while (Fits(inner_end, inner, 8)) {
        const uint8_t* frame = data + inner;
        const size_t frame_length = U32(frame + 4);
        if (!Fits(inner_end, inner + 8, frame_length)) return false;
        if (std::memcmp(frame, "icon", 4) == 0) return ParseIconDirectory(frame + 8, frame_length, out);
        inner += 8 + frame_length + (frame_length & 1);
      }
      return false;
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return false;
}

}  // namespace

bool ParseCursorFile(const uint8_t* data, size_t size, CursorPicture& out) {
  out = CursorPicture{};
  bool ok = false;
  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
    ok = ParseAnimatedCursor(data, size, out);
  } else {
    ok = ParseIconDirectory(data, size, out);
  }
  if (!ok) out = CursorPicture{};
  return ok;
}
