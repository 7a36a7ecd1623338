/*
 * Decodes and encodes an LZSS stream over a 256-byte ring window. Both sides start from the same
 * window and write position and push each output byte into it, so a position in the stream means
 * the same bytes to both; a change to one side's window handling must be made in the other. The
 * encoder tracks which positions have been written and searches greedily for the longest copy at
 * each input byte.
 */
#include "archive/lzss.h"

#include <cstring>
#include <memory>

#include "archive/bit_writer.h"

namespace {

constexpr unsigned kWindowSize = 256;
constexpr unsigned kWindowMask = kWindowSize - 1;
constexpr unsigned kInitialSpaces = 239;  // positions 0-238
constexpr unsigned kMinMatch = 2;
constexpr unsigned kMaxMatch = 17;

}  // namespace

LzssResult DecodeLzss(const uint8_t* in, size_t in_size, uint8_t* out, size_t capacity) {
  uint8_t window[kWindowSize];
  std::memset(window, ' ', kInitialSpaces);
  std::memset(window + kInitialSpaces, 0, kWindowSize - kInitialSpaces);
  unsigned w = kInitialSpaces;
  uint64_t bits = 0;
  int count = 0;
  size_t pos = 0;
  LzssResult r;
  size_t o = 0;
  for (;;) {
    // The longest token is 13 bits, so refilling below that covers a whole token unless the input
    // is used up. Loading stops above 56 bits because one more byte would push unread bits out of
    // the 64-bit word.
    if (count < 13) {
      while (count <= 56 && pos < in_size) {
        bits = (bits << 8) | in[pos++];
        count += 8;
      }
      if (count < 1) break;
    }
    --count;
    if ((bits >> count) & 1) {
      if (count < 8) break;
      count -= 8;
      uint8_t b = static_cast<uint8_t>(bits >> count);
      if (o >= capacity) {
        r.overflow = true;
        break;
      }
      out[o++] = b;
      window[w] = b;
      w = (w + 1) & kWindowMask;
    } else {
      if (count < 12) break;
      count -= 8;
      unsigned p = static_cast<unsigned>(bits >> count) & 0xFF;
      count -= 4;
      unsigned length = (static_cast<unsigned>(bits >> count) & 0x0F) + kMinMatch;
      // Since o never exceeds capacity, the subtraction cannot wrap. A copy that does not fit
      // writes none of its bytes.
      if (length > capacity - o) {
        r.overflow = true;
        break;
      }
      // The copy must go byte by byte, because it may read what it has just written: with w = 239
      // and p = 238, a length of 5 repeats the byte at 238 five times.
      for (unsigned j = 0; j < length; ++j) {
        uint8_t b = window[(p + j) & kWindowMask];
        out[o++] = b;
        window[w] = b;
        w = (w + 1) & kWindowMask;
      }
    }
  }
  r.produced = o;
  return r;
}

// The added 17 makes up for the division rounding down. For 13 stored bytes, 104 bits hold 8
// tokens, giving 8 * 17 + 17 = 153.
uint64_t LzssMaxOutput(uint64_t stored_size) { return stored_size * 8 / 13 * kMaxMatch + kMaxMatch; }

namespace {

// The decoder's window as the encoder sees it, with, for each byte value, the set of positions
// that hold it, so that match candidates are found without scanning the whole window.
struct EncoderWindow {
  uint8_t bytes[kWindowSize];
  bool valid[kWindowSize];
  uint64_t holding[256][4] = {};
  unsigned write = kInitialSpaces;

  EncoderWindow() {
    std::memset(bytes, 0, sizeof bytes);
    std::memset(valid, 0, sizeof valid);
    for (unsigned p = 0; p < kInitialSpaces; ++p) {
      bytes[p] = ' ';
      valid[p] = true;
      holding[static_cast<uint8_t>(' ')][p >> 6] |= uint64_t{1} << (p & 63);
    }
  }

  void Push(uint8_t b) {
    unsigned p = write;
    // The old byte's bit is cleared before the new one is set; in the other order, writing the
    // same byte again would drop the position from its set.
    if (valid[p]) holding[bytes[p]][p >> 6] &= ~(uint64_t{1} << (p & 63));
    bytes[p] = b;
    valid[p] = true;
    holding[b][p >> 6] |= uint64_t{1} << (p & 63);
    write = (p + 1) & kWindowMask;
  }

  // Length of the copy from window position p that reproduces in[0..limit), counting the
  // bytes the copy itself writes.
  unsigned MatchLength(unsigned p, const uint8_t* in, unsigned limit) const {
    unsigned j = 0;
    for (; j < limit; ++j) {
      unsigned pos = (p + j) & kWindowMask;
      // After "ab" is pushed at 239 and 240, write is 241. Matching "abab" from p = 239 reaches
      // position 241 at j = 2, where written_at is 0, so the byte comes from in[0] and not from
      // the old window.
      unsigned written_at = (pos - write) & kWindowMask;  // step of this copy that writes pos
      int b;
      if (written_at < j) b = in[written_at];
      else if (valid[pos]) b = bytes[pos];
      else break;
      if (b != in[j]) break;
    }
    return j;
  }
};

}  // namespace

std::string EncodeLzss(std::string_view input) {
  std::string out;
  // The worst case is all literals at 9 bits per byte, which this covers along with the padding.
  out.reserve(input.size() + input.size() / 8 + 2);
  BitWriter bits(out);
  auto window = std::make_unique<EncoderWindow>();
  const uint8_t* in = reinterpret_cast<const uint8_t*>(input.data());
  size_t n = input.size();
  size_t i = 0;
  while (i < n) {
    unsigned limit = static_cast<unsigned>(n - i < kMaxMatch ? n - i : kMaxMatch);
    unsigned best_length = 0, best_position = 0;
    if (limit >= kMinMatch) {
      const uint64_t* set = window->holding[in[i]];
      for (unsigned word = 0; word < 4 && best_length < limit; ++word) {
        uint64_t m = set[word];
        while (m && best_length < limit) {
          unsigned p = word * 64 + static_cast<unsigned>(__builtin_ctzll(m));
          m &= m - 1;
          unsigned length = window->MatchLength(p, in + i, limit);
          // Only a strictly longer match replaces the best one, so ties keep the lowest position.
          if (length > best_length) {
            best_length = length;
            best_position = p;
          }
        }
      }
    }
    // Even the shortest reference pays off: 13 bits against 18 for two literals.
    if (best_length >= kMinMatch) {
      bits.Put(0, 1);
      bits.Put(best_position, 8);
      bits.Put(best_length - kMinMatch, 4);
      for (unsigned j = 0; j < best_length; ++j) window->Push(in[i + j]);
      i += best_length;
    } else {
      bits.Put(1, 1);
      bits.Put(in[i], 8);
      window->Push(in[i]);
      ++i;
    }
  }
  // Zero padding: a trailing 0 flag can never complete a 13-bit reference.
  bits.Flush(0);
  return out;
}
