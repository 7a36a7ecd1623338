#include "archive/spb.h"

#include "archive/bit_writer.h"

namespace {

// Past the end of the data every bit reads as 1.
class SpbBitReader {
 public:
  SpbBitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Read(int n) {  // n <= 16
    if (count_ < n) Refill();
    count_ -= n;
    return static_cast<uint32_t>(bits_ >> count_) & ((1u << n) - 1);
  }

 private:
  // Tops the buffer up to at least 57 bits: whole bytes while they last, then one bits.
  void Refill() {
    if (pos_ + 8 <= size_) {
      int take = (63 - count_) >> 3;
      for (int i = 0; i < take; ++i) bits_ = (bits_ << 8) | data_[pos_ + static_cast<size_t>(i)];
      pos_ += static_cast<size_t>(take);
      count_ += take * 8;
      return;
    }
    while (count_ <= 56) {
      uint64_t b = pos_ < size_ ? data_[pos_++] : 0xFF;
      bits_ = (bits_ << 8) | b;
      count_ += 8;
    }
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// The serpentine scan: along a row to its end, then down one row in the same column and back.
// Counting the steps left in the row avoids comparing coordinates on every pixel.
struct ScanPosition {
  int64_t index = 0;  // byte offset of the current pixel
  int64_t step = 3;   // +3 going right, -3 going left
  int64_t left_in_row;
  int64_t width;

  explicit ScanPosition(int64_t w) : left_in_row(w - 1), width(w) {}
  void Step() {
    if (left_in_row > 0) {
      index += step;
      --left_in_row;
    } else {
      index += width * 3;
      step = -step;
      left_in_row = width - 1;
    }
  }
};

// The next value of a group with bit width k.
inline uint32_t NextValue(uint32_t v, int k, SpbBitReader& in) {
  if (k == 0) return v;
  uint32_t m = in.Read(k);
  if (k == 8) return m;
  return (m & 1) ? v + (m + 1) / 2 : v - m / 2;
}

int BitWidthForCode(uint32_t code, SpbBitReader& in) {
  if (code == 0) return 0;
  if (code < 7) return static_cast<int>(code) + 2;
  return static_cast<int>(in.Read(1)) + 1;
}

}  // namespace

SpbStatus DecodeSpb(const uint8_t* data, size_t size, DecodedPicture& out) {
  SpbBitReader in(data, size);
  int64_t width = in.Read(16);
  int64_t height = in.Read(16);
  if (width == 0 || height == 0) return SpbStatus::EmptyPicture;
  if (width * height > kMaxDecodedPixels) return SpbStatus::PictureTooLarge;
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  out.bgr.assign(static_cast<size_t>(width * height * 3), 0);
  for (int plane = 0; plane < 3; ++plane) {
    uint8_t* pixels = out.bgr.data() + plane;
    uint32_t v = in.Read(8);
    pixels[0] = static_cast<uint8_t>(v);
    ScanPosition at(width);
    at.Step();
    // Pixels still to store after (0, 0); the scan leaves the last row exactly when it reaches 0.
    int64_t remaining = width * height - 1;
    while (remaining > 0) {
      int k = BitWidthForCode(in.Read(3), in);
      if (remaining >= 4) {  // the common case: a whole group inside the picture
        for (int i = 0; i < 4; ++i) {
          v = NextValue(v, k, in);
          pixels[at.index] = static_cast<uint8_t>(v);
          at.Step();
        }
        remaining -= 4;
        continue;
      }
      for (int i = 0; i < 4; ++i) {
        v = NextValue(v, k, in);
        if (remaining > 0) {
          pixels[at.index] = static_cast<uint8_t>(v);
          at.Step();
          --remaining;
        }
      }
    }
  }
  return SpbStatus::Ok;
}

namespace {

uint32_t DeltaCode(uint8_t from, uint8_t to) {
  int d = static_cast<int8_t>(static_cast<uint8_t>(to - from));
  return d > 0 ? static_cast<uint32_t>(2 * d - 1) : static_cast<uint32_t>(-2 * d);
}

int BitLength(uint32_t m) {
  int n = 0;
  while (m) {
    ++n;
    m >>= 1;
  }
  return n;
}

}  // namespace

std::string EncodeSpb(const DecodedPicture& picture) {
  std::string out;
  BitWriter bits(out);
  int64_t width = picture.width, height = picture.height;
  bits.Put(static_cast<uint32_t>(width), 16);
  bits.Put(static_cast<uint32_t>(height), 16);
  for (int plane = 0; plane < 3; ++plane) {
    const uint8_t* pixels = picture.bgr.data() + plane;
    uint8_t v = pixels[0];
    bits.Put(v, 8);
    ScanPosition at(width);
    at.Step();
    int64_t remaining = width * height - 1;
    while (remaining > 0) {
      // The group's four values; past the last pixel the value is repeated (delta 0).
      uint8_t group[4];
      for (int i = 0; i < 4; ++i) {
        if (remaining > 0) {
          group[i] = pixels[at.index];
          at.Step();
          --remaining;
        } else {
          group[i] = i == 0 ? v : group[i - 1];
        }
      }
      uint32_t codes[4];
      uint32_t widest = 0;
      uint8_t previous = v;
      for (int i = 0; i < 4; ++i) {
        codes[i] = DeltaCode(previous, group[i]);
        if (codes[i] > widest) widest = codes[i];
        previous = group[i];
      }
      int k = BitLength(widest);
      if (k == 0) {
        bits.Put(0, 3);
      } else if (k <= 2) {
        bits.Put(7, 3);
        bits.Put(static_cast<uint32_t>(k - 1), 1);
      } else if (k <= 7) {
        bits.Put(static_cast<uint32_t>(k - 2), 3);
      } else {
        k = 8;
        bits.Put(6, 3);
      }
      for (int i = 0; i < 4 && k > 0; ++i) bits.Put(k == 8 ? group[i] : codes[i], k);
      v = group[3];
    }
  }
  bits.Flush(0);
  return out;
}
