#include "archive/spb.h"

#include "archive/bit_writer.h"

namespace {

// Past the end of the data every bit reads as 1.
class SpbBitReader {
 public:
  SpbBitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Read(int n) {  // n <= 16
    if (count_ < n) {
      while (count_ <= 56) {
        uint64_t b = pos_ < size_ ? data_[pos_++] : 0xFF;
        bits_ = (bits_ << 8) | b;
        count_ += 8;
      }
    }
    count_ -= n;
    return static_cast<uint32_t>(bits_ >> count_) & ((1u << n) - 1);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// One step of the serpentine scan. Leaving a row at either end moves down one row in the same
// column and turns round.
struct ScanPosition {
  int64_t x = 0;
  int64_t row = 0;
  int64_t direction = 1;
  size_t index = 0;  // byte offset of (x, row) in the picture

  void Step(int64_t width) {
    x += direction;
    if (x < 0 || x >= width) {
      x -= direction;
      direction = -direction;
      ++row;
      index += static_cast<size_t>(width) * 3;
    } else {
      index = direction > 0 ? index + 3 : index - 3;
    }
  }
};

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
    ScanPosition at;
    at.Step(width);
    while (at.row < height) {
      int k = BitWidthForCode(in.Read(3), in);
      for (int i = 0; i < 4; ++i) {
        if (k > 0) {
          uint32_t m = in.Read(k);
          if (k == 8) v = m;
          else if (m & 1) v += (m + 1) / 2;
          else v -= m / 2;
        }
        if (at.row < height) pixels[at.index] = static_cast<uint8_t>(v);
        at.Step(width);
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
    ScanPosition at;
    at.Step(width);
    while (at.row < height) {
      // The group's four values; past the last pixel the value is repeated (delta 0).
      uint8_t group[4];
      for (uint8_t& g : group) {
        g = at.row < height ? pixels[at.index] : (&g == group ? v : *(&g - 1));
        at.Step(width);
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
