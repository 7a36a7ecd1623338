// The headless input file: one timed event a line.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/backend.h"

namespace {

// Turns a text script of timed input into a list of platform messages sorted by time.
// ParseScriptedInput splits each line into a time, an event word and arguments, checks the word
// and argument count against the kEvents table, then appends one or two messages through its local
// add helper. Key and controller names go through VirtualKeyFromName and JoypadButtonFromName,
// which answer -1 for an unknown name. Words are compared after UpperAscii, so scripts may use
// either case, and the first bad line ends the parse with a numbered error.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A whole token as a decimal integer within [min, max].
bool ParseInteger(const std::string& token, int64_t min, int64_t max, int64_t& value) {
  if (token.empty()) return false;
  // strtoll reports overflow only through errno and never clears it, so a stale value would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long long parsed = std::strtoll(token.c_str(), &end, 10);
  // The end pointer must reach the end of the token: "12x" stops after 2 characters and "abc"
  // after none, and both fail. On failure `value` keeps what it held.
  if (errno != 0 || end != token.c_str() + token.size()) return false;
  if (parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

// The argument counts leave out the time and the event word, and both limits are inclusive.
struct EventShape {
  const char* name;
  int min_arguments;
  int max_arguments;
};

// TEXT has a huge upper limit because its text is split at blanks like the rest of the line, so a
// sentence counts as many arguments. The branches of ParseScriptedInput read tokens[2] unchecked,
// relying on the minimum given here.
constexpr EventShape kEvents[] = {
    {"CLICK", 0, 0},   {"RCLICK", 0, 0}, {"MCLICK", 0, 0}, {"MOVE", 2, 2},  {"WHEEL", 1, 1},
    {"KEY", 1, 2},     {"KEYDOWN", 1, 1}, {"KEYUP", 1, 1}, {"CLOSE", 0, 0}, {"MENU", 1, 1},
    {"LDOWN", 0, 0},   {"LUP", 0, 0},     {"TEXT", 1, 1000000}, {"FOCUS", 1, 1},
    {"PAD", 1, 2},     {"PADDOWN", 1, 1}, {"PADUP", 1, 1},
};

// The rest of the line after the event word and one blank: the typed text, spaces kept.
std::string TextAfterEvent(const std::string& line) {
  // Each search starts where the last one ended; npos passed on as a start position simply gives
  // npos again, so a short line ends in the empty result.
  size_t at = line.find_first_not_of(" \t");
  at = line.find_first_of(" \t", at);             // end of the time
  at = line.find_first_not_of(" \t", at);         // the event word
  at = line.find_first_of(" \t", at);             // its end
  if (at == std::string::npos) return {};
  // Only one blank is dropped: "100 TEXT  hi" with two blanks gives " hi". The tokens cannot be
  // joined again for this, since splitting loses the number of blanks.
  std::string text = line.substr(at + 1);
  // A line from a CRLF file keeps its '\r' after getline. Token splitting drops it as white space,
  // but this copy of the raw line does not.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // `extra` counts the continuation bytes and `cp` starts with the payload bits of the lead
    // byte. E3 81 82 starts at 3, becomes 0xC1 and then 0x3042. Lead bytes C0 and C1 are refused
    // because they could only begin overlong forms.
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, cp = b & 0x07;
    } else {
      return false;
    }
    // The last continuation byte would lie at i + extra, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Two-byte forms need no check here, as a lead byte from C2 up already gives at least 0x80.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

}  // namespace

// The result is the position in kNames, so the order of the names defines the button numbers that
// go into the joypad messages.
int32_t JoypadButtonFromName(const std::string& name) {
  static constexpr const char* kNames[kPadButtonCount] = {"UP",   "DOWN", "LEFT", "RIGHT", "SOUTH",
                                                          "EAST", "WEST", "NORTH", "BACK", "START"};
  const std::string button = UpperAscii(name);
  for (int32_t i = 0; i < kPadButtonCount; ++i) {
    if (button == kNames[i]) return i;
  }
  return -1;
}

int32_t VirtualKeyFromName(const std::string& name) {
  std::string key = UpperAscii(name);
  if (key.rfind("VK_", 0) == 0) key = key.substr(3);
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
    return key[0];  // letters and digits are their own upper-case ASCII codes
  }
  // Single characters were handled above, so "F" alone is the letter. "F5" gives kVkF1 + 4, while
  // "F05" and "F13" are unknown.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int64_t n = 0;
    if (ParseInteger(key.substr(1), 1, 12, n) && key[1] != '0') return kVkF1 + static_cast<int32_t>(n) - 1;
    return -1;
  }
  struct Named {
    const char* name;
    int32_t vk;
  };
  static constexpr Named kNamed[] = {
      {"RETURN", kVkReturn}, {"ENTER", kVkReturn},   {"ESCAPE", kVkEscape}, {"ESC", kVkEscape},
      {"SPACE", kVkSpace},   {"TAB", kVkTab},        {"BACK", kVkBack},     {"BACKSPACE", kVkBack},
      {"SHIFT", kVkShift},   {"CONTROL", kVkControl}, {"CTRL", kVkControl}, {"MENU", kVkMenu},
      {"ALT", kVkMenu},      {"UP", kVkUp},          {"DOWN", kVkDown},     {"LEFT", kVkLeft},
      {"RIGHT", kVkRight},   {"INSERT", kVkInsert},  {"DELETE", kVkDelete}, {"HOME", kVkHome},
      {"END", kVkEnd},       {"PRIOR", kVkPrior},    {"PAGEUP", kVkPrior},  {"NEXT", kVkNext},
      {"PAGEDOWN", kVkNext},
  };
  for (const Named& named : kNamed) {
    if (key == named.name) return named.vk;
  }
  return -1;
}

// `out` is cleared at once and filled only when the whole text has parsed, so a failure leaves it
// empty and `error` set. An empty text succeeds with no events.
bool ParseScriptedInput(const std::string& text, std::vector<ScriptedInput>& out, std::string& error) {
  out.clear();
  error.clear();
  std::vector<ScriptedInput> parsed;
  std::istringstream lines(text);
  std::string line;
  int line_number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line_number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++line_number;
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string token; fields >> token;) tokens.push_back(token);
    // Blank lines and comment lines are skipped but still counted, so that the line number in an
    // error matches the file.
    if (tokens.empty() || tokens[0][0] == '#') continue;

    int64_t at_ms = 0;
    if (!ParseInteger(tokens[0], 0, std::numeric_limits<uint32_t>::max(), at_ms)) {
      return fail("bad time \"" + tokens[0] + "\" (milliseconds from 0 to 4294967295)");
    }
    if (tokens.size() < 2) return fail("missing event after the time");
    std::string event = UpperAscii(tokens[1]);
    const EventShape* shape = nullptr;
    for (const EventShape& candidate : kEvents) {
      if (event == candidate.name) shape = &candidate;
    }
    if (shape == nullptr) return fail("unknown event \"" + tokens[1] + "\"");
    const int arguments = static_cast<int>(tokens.size()) - 2;
    if (arguments < shape->min_arguments || arguments > shape->max_arguments) {
      std::string count = std::to_string(shape->min_arguments);
      if (shape->max_arguments != shape->min_arguments) count += " or " + std::to_string(shape->max_arguments);
      return fail(tokens[1] + " takes " + count + " argument(s)");
    }

    // The returned reference points into `parsed` and holds only until the next add, which may
    // move the elements. Callers fill in the message before adding another.
    auto add = [&](MessageKind kind, int64_t later_ms = 0) -> PlatformMessage& {
      ScriptedInput input;
      // The sum is made in 64 bits and capped: a press near the end of the 32-bit range with a
      // long hold is released at 4294967295 instead of wrapping to an early time.
      input.at_ms = static_cast<uint32_t>(std::min<int64_t>(at_ms + later_ms, std::numeric_limits<uint32_t>::max()));
      input.message.kind = kind;
      parsed.push_back(input);
      return parsed.back().message;
    };
    auto number_argument = [&](size_t index, int64_t& value) {
      return ParseInteger(tokens[index], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), value);
    };
    auto key_argument = [&](int32_t& vk) {
      vk = VirtualKeyFromName(tokens[2]);
      return vk >= 0;
    };

    int64_t a = 0, b = 0;
    int32_t vk = 0;
    if (event == "CLICK") {
      add(MessageKind::LButtonDown);
      add(MessageKind::LButtonUp);
    } else if (event == "RCLICK") {
      add(MessageKind::RButtonDown);
      add(MessageKind::RButtonUp);
    } else if (event == "LDOWN") {
      add(MessageKind::LButtonDown);
    } else if (event == "LUP") {
      add(MessageKind::LButtonUp);
    } else if (event == "TEXT") {
      // The text comes from the raw line, not the tokens, to keep its inner spaces.
      std::string typed = TextAfterEvent(line);
      if (!IsValidUtf8(typed)) return fail("text is not valid UTF-8");
      add(MessageKind::TextInput).text = typed;
    } else if (event == "FOCUS") {
      const std::string which = UpperAscii(tokens[2]);
      if (which != "OUT" && which != "IN") return fail("focus takes out or in");
      add(which == "OUT" ? MessageKind::FocusOut : MessageKind::FocusIn);
    } else if (event == "MCLICK") {
      add(MessageKind::MButtonDown);
      add(MessageKind::MButtonUp);
    } else if (event == "MOVE") {
      if (!number_argument(2, a) || !number_argument(3, b)) return fail("move needs two integer coordinates");
      PlatformMessage& m = add(MessageKind::MouseMove);
      m.x = static_cast<int32_t>(a);
      m.y = static_cast<int32_t>(b);
    } else if (event == "WHEEL") {
      if (!number_argument(2, a)) return fail("wheel needs an integer step count");
      add(MessageKind::MouseWheel).wheel = static_cast<int32_t>(a);
    } else if (event == "KEY" || event == "KEYDOWN" || event == "KEYUP") {
      if (!key_argument(vk)) return fail("unknown key name \"" + tokens[2] + "\"");
      int64_t hold = 0;
      if (tokens.size() == 4 && !ParseInteger(tokens[3], 0, std::numeric_limits<uint32_t>::max(), hold)) {
        return fail("bad hold time \"" + tokens[3] + "\" (milliseconds)");
      }
      // KEY passes both tests and adds a press and a release, while KEYDOWN and KEYUP pass one
      // each. "100 KEY A 500" presses at 100 and releases at 600; without a hold time both fall at
      // 100.
      if (event != "KEYUP") add(MessageKind::KeyDown).key = vk;
      if (event != "KEYDOWN") add(MessageKind::KeyUp, hold).key = vk;
    } else if (event == "PAD" || event == "PADDOWN" || event == "PADUP") {
      const int32_t button = JoypadButtonFromName(tokens[2]);
      if (button < 0) return fail("unknown controller button \"" + tokens[2] + "\"");
      int64_t hold = 0;
      if (tokens.size() == 4 && !ParseInteger(tokens[3], 0, std::numeric_limits<uint32_t>::max(), hold)) {
        return fail("bad hold time \"" + tokens[3] + "\" (milliseconds)");
      }
      // Works as for the keys, with the button number carried in the `key` field.
      if (event != "PADUP") add(MessageKind::JoypadDown).key = button;
      if (event != "PADDOWN") add(MessageKind::JoypadUp, hold).key = button;
    } else if (event == "CLOSE") {
      add(MessageKind::CloseRequest);
    } else if (event == "MENU") {
      if (!number_argument(2, a)) return fail("menu needs an integer command id");
      add(MessageKind::MenuCommand).id = static_cast<int32_t>(a);
    }
  }
  // A release with a hold time may belong after events from later lines, so the list is sorted.
  // The sort must be stable: the press and release of a CLICK share one time and have to stay in
  // that order.
  std::stable_sort(parsed.begin(), parsed.end(),
                   [](const ScriptedInput& x, const ScriptedInput& y) { return x.at_ms < y.at_ms; });
  out = std::move(parsed);
  return true;
}
