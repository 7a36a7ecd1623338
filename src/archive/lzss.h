#pragma once
// LZSS as used by compressed MVA entries: a 256-byte window whose positions 0-238 start as
// spaces and whose write position starts at 239. Bits are read most significant first. A 1 bit is
// followed by a literal byte; a 0 bit by an 8-bit window position p and a 4-bit count c, which copy
// c + 2 bytes from window positions p, p + 1, ... (each written back before the next is read).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A memory decoding buffer holds the unpacked size plus this many bytes.
constexpr size_t kLzssSlackBytes = 20;

struct LzssResult {
  size_t produced = 0;    // bytes written to the output
  bool overflow = false;  // the stream would have produced more than the capacity
};

// Decodes until the input is used up (a token cut short ends decoding, as in the archive
// reader). Never writes past out + capacity.
LzssResult DecodeLzss(const uint8_t* in, size_t in_size, uint8_t* out, size_t capacity);

// The most bytes a stream of stored_size bytes can produce (17 bytes per 13-bit token).
uint64_t LzssMaxOutput(uint64_t stored_size);

// Encodes so that DecodeLzss reproduces the input exactly. Never refers to a window position that
// has not been written (positions 239-255 before the stream fills them).
std::string EncodeLzss(std::string_view in);
