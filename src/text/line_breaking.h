#pragma once
// The line-breaking rule (kinsoku): which characters must stay on a line together with the next
// one, judged from a lookahead over the rest of the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMaxLookahead = 128;

struct Lookahead {
  std::vector<uint16_t> chars;  // two-byte characters (lead << 8 | trail) still to be drawn
  bool wait_follows = false;    // "@" or "\" comes before the first of them
};

// Collects up to 128 two-byte characters of the text from `pos`: single-byte characters are
// passed over; outside English mode "(" enters a ruby base, "/" its ruby text (not collected)
// and ")" leaves both, and every character of a ruby base stands in as the first character of
// the may-not-end list, so that a ruby base is never broken.
Lookahead CollectLookahead(std::string_view text, size_t pos, bool english, const std::string& no_end_chars);

// True when the list of two-byte characters holds the character.
bool InKinsokuList(const std::string& list, uint16_t code);

// The number of characters k that must stay with the next one: from the first collected
// character, while one more follows it, a character on the may-not-end list or followed by one
// on the may-not-begin list is kept (k + 1) and the rule goes on from the next.
int32_t CharactersKeptTogether(const Lookahead& ahead, const std::string& no_start_chars,
                               const std::string& no_end_chars);
