/*
 * Converts text between CP932 and UTF-8 through iconv, and lower-cases ASCII by walking the bytes
 * directly. The whole-string conversions share one loop, which opens a descriptor for each call
 * and writes '?' for what it cannot convert. The strict lookups each keep one descriptor for the
 * process, guarded by a mutex, and report failure instead.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/byte_order.h"

namespace {

std::string Convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // Without a converter the input comes back unchanged, still in its old encoding.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.resize(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      // iconv has already moved src and dst past what it converted; dst is kept as an offset
      // because resizing may move the storage.
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
      continue;
    }
    // EILSEQ or EINVAL: replace one byte and go on.
    if (dst_left == 0) {
      size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
    *dst++ = '?';
    --dst_left;
    // Only one byte is skipped, so a three-byte UTF-8 character with no CP932 form can give three
    // '?'.
    ++src;
    --src_left;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  iconv_close(cd);
  return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert(sjis, "UTF-8", "CP932"); }
std::string Utf8ToSjis(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8"); }

bool Utf8CharToSjis(std::string_view utf8, std::string& out) {
  out.clear();
  if (utf8.empty()) return false;
  static std::mutex mutex;
  static iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char buffer[16];
  char* src = const_cast<char*>(utf8.data());
  size_t src_left = utf8.size();
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  std::lock_guard<std::mutex> lock(mutex);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // buffer holds 16 bytes, so a longer result also fails, with out left empty.
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0) return false;
  out.assign(buffer, static_cast<size_t>(dst - buffer));
  return !out.empty();
}

char32_t SjisCodePoint(unsigned char lead, unsigned char trail) {
  static std::mutex mutex;
  static iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* src = in;
  size_t src_left = IsSjisLeadByte(lead) ? 2 : 1;
  char* dst = reinterpret_cast<char*>(out);
  size_t dst_left = sizeof out;
  std::lock_guard<std::mutex> lock(mutex);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // One code point fills 4 of the 8 bytes; more than 4 left means none was written.
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || dst_left > 4) return 0;
  return static_cast<char32_t>(LoadLittleEndian32(out));
}

std::string SjisLowerAscii(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(out[i]);
    if (IsSjisLeadByte(b)) {
      // A second byte can have the value of a capital letter: 0x83 0x41 would otherwise become
      // 0x83 0x61, another character.
      ++i;
      continue;
    }
    out[i] = LowerAsciiChar(out[i]);
  }
  return out;
}
