/*
 * Decides how many upcoming characters must stay with the next one. CollectLookahead turns the
 * text into codes, and CharactersKeptTogether walks them from the front, looking them up with
 * InKinsokuList. Both need the same may-not-end list, since ruby base characters are encoded
 * through it.
 */
#include "text/line_breaking.h"

#include "platform/sjis.h"

Lookahead CollectLookahead(std::string_view text, size_t pos, bool english, const std::string& no_end_chars) {
  Lookahead out;
  bool in_base = false, in_ruby = false;
  const bool stand_in = no_end_chars.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(no_end_chars[0]));
  const uint16_t base_char = stand_in ? static_cast<uint16_t>((static_cast<unsigned char>(no_end_chars[0]) << 8) |
                                                              static_cast<unsigned char>(no_end_chars[1]))
                                      : 0;
  while (pos < text.size() && out.chars.size() < kMaxLookahead) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == 0) break;
    if (IsSjisLeadByte(c)) {
      // A lead byte without its trail byte ends the scan, so nothing past the text is read.
      if (pos + 1 >= text.size() || text[pos + 1] == 0) break;
      const uint16_t code = static_cast<uint16_t>((c << 8) | static_cast<unsigned char>(text[pos + 1]));
      pos += 2;
      if (in_ruby) continue;
      // Without a may-not-end list, a ruby base character is kept by the 0 stand-in (see below).
      out.chars.push_back(in_base ? base_char : code);
      continue;
    }
    if (!english) {
      if (c == '(') in_base = true;
      else if (c == '/' && in_base) in_base = false, in_ruby = true;
      else if (c == ')') in_base = in_ruby = false;
    }
    if ((c == '@' || c == '\\') && out.chars.empty()) out.wait_follows = true;
    ++pos;
  }
  return out;
}

bool InKinsokuList(const std::string& list, uint16_t code) {
  // Steps over whole pairs, so a trail byte is not mistaken for the start of a character.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const unsigned char lead = static_cast<unsigned char>(list[i]);
    if (!IsSjisLeadByte(lead)) continue;
    if (((lead << 8) | static_cast<unsigned char>(list[i + 1])) == code) return true;
    ++i;
  }
  return false;
}

int32_t CharactersKeptTogether(const Lookahead& ahead, const std::string& no_start_chars,
                               const std::string& no_end_chars) {
  int32_t k = 0;
  const std::vector<uint16_t>& c = ahead.chars;
  // The last character has no successor to judge. For A B C with A on the may-not-end list and C
  // on the may-not-begin list, A and B are both kept and k is 2.
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    // Code 0 is the stand-in of a ruby base character when the may-not-end list is empty.
    const bool keep = c[i] == 0 || InKinsokuList(no_end_chars, c[i]) || InKinsokuList(no_start_chars, c[i + 1]);
    if (!keep) break;
    ++k;
  }
  return k;
}
