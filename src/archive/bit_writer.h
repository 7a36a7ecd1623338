#pragma once
// Writes bits most significant first into a byte string (the encoders of the authors' tool).
#include <cstdint>
#include <string>

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      current_ = static_cast<uint8_t>((current_ << 1) | ((value >> i) & 1));
      if (++filled_ == 8) {
        out_.push_back(static_cast<char>(current_));
        current_ = 0;
        filled_ = 0;
      }
    }
  }
  // Pads the last byte with pad_bit.
  void Flush(uint32_t pad_bit) {
    while (filled_ != 0) Put(pad_bit, 1);
  }

 private:
  std::string& out_;
  uint8_t current_ = 0;
  int filled_ = 0;
};
