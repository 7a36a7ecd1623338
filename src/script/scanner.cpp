/*
 * Reads the script's basic pieces (words, strings, label names, colours, digits) at the shared
 * cursor, which each reader leaves behind what it has read. String and word readers also skip the
 * blanks that follow, so callers can test the next byte directly. Scans rely on the NUL that ends
 * the script instead of checking a length. Malformed input ends in a fatal error, so callers get
 * no failure result.
 */
#include "script/scanner.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/expression.h"

namespace {

inline unsigned char At(const EngineState& s) { return static_cast<unsigned char>(s.script.bytes[s.script.cursor]); }

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void ReadStringTermInto(EngineState& s, std::string& out);

// Reads the two alternatives of a file or label condition and keeps the chosen one.
void ReadAlternatives(EngineState& s, bool first, std::string& out) {
  // Both alternatives are always read, since the cursor must end up behind the second one
  // whichever is chosen.
  std::string discarded;
  if (first) {
    ReadStringTermInto(s, out);
    ReadStringTermInto(s, discarded);
  } else {
    ReadStringTermInto(s, discarded);
    ReadStringTermInto(s, out);
  }
}

// Reads one term, chosen by its first byte: a file condition `(`, a label condition `[`, a
// variable `$`, a literal, or else an alias name. Conditions call this function again for their
// parts, so TermNesting bounds the recursion.
void ReadStringTermInto(EngineState& s, std::string& out) {
  out.clear();
  unsigned char c = SkipBlanks(s);
  auto& cur = s.script.cursor;
  switch (c) {
    case '(': {
      TermNesting nesting(s, "構文エラー", "文字列が来るべきところに文字列がありません。");
      ++cur;
      std::string name;
      ReadStringTermInto(s, name);
      if (At(s) != ')') FatalErrorf(s, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
      ++cur;
      // The first alternative is taken when the file name is in the file log, the second when it
      // is not.
      ReadAlternatives(s, NameLogged(s.logs.file_log, name), out);
      // No blanks need skipping here: the last alternative read has already done it.
      return;
    }
    case '[': {
      // The raised nesting count also keeps ReadLabelName below from using the statement cache.
      TermNesting nesting(s, "構文エラー", "文字列が来るべきところに文字列がありません。");
      ++cur;
      std::string label;
      ReadLabelName(s, label);
      if (At(s) != ']') FatalErrorf(s, "エラー", "ファイル文字列指定は(\"ファイル名\")という形式です。");
      ++cur;
      ReadAlternatives(s, NameLogged(s.logs.label_log, label), out);
      return;
    }
    case '$': {
      ++cur;
      int32_t n = ReadNumberTerm(s);
      if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "文字列変数番号が範囲外です。");
      SkipBlanks(s);
      const std::string& v = s.vars.str[n];
      // Values loaded from files can exceed the string limit; the copy is cut to fit.
      out.assign(v, 0, std::min<size_t>(v.size(), kMaxStringLength));
      break;
    }
    case '"': {
      ++cur;
      const char* base = s.script.bytes.data();
      int32_t start = cur;
      // Going byte by byte is enough: the second byte of a Shift_JIS character is 0x40 or above,
      // so it is never a quote or a line end.
      for (;;) {
        unsigned char b = static_cast<unsigned char>(base[cur]);
        if (b == '"') break;
        if (b == '\n') FatalErrorf(s, "構文エラー", "文字列中に改行が有ります。");
        if (b == 0) FatalErrorf(s, "構文エラー", "文字列中に改行が有ります。");
        // The closing quote is tested first, so a literal of exactly kMaxStringLength bytes is
        // accepted. The message shows one byte more, the one that broke the limit.
        if (cur - start >= kMaxStringLength) {
          std::string sofar(base + start, static_cast<size_t>(kMaxStringLength + 1));
          ++cur;
          FatalErrorf(s, "構文エラー", "文字列が長すぎます。:%s", sofar.c_str());
        }
        ++cur;
      }
      out.assign(base + start, static_cast<size_t>(cur - start));
      ++cur;
      break;
    }
    default: {
      std::string word;
      ReadWord(s, word);
      auto it = s.vars.str_alias_by_name.find(word);
      // The word is empty when the byte here cannot start one, for example a digit or `)`.
      if (word.empty() || it == s.vars.str_alias_by_name.end())
        FatalErrorf(s, "構文エラー", "文字列が来るべきところに文字列がありません。");
      out = s.vars.str_aliases[it->second].value;
      break;
    }
  }
  SkipBlanks(s);
}

}  // namespace

// Exactly kMaxTermNesting levels are allowed; the next one is fatal.
TermNesting::TermNesting(EngineState& s, const char* caption_utf8, const char* message_utf8) : b(s.script) {
  if (++b.term_nesting > kMaxTermNesting) {
    --b.term_nesting;  // a constructor that throws runs no destructor
    FatalErrorf(s, caption_utf8, "%s", Sjis(message_utf8).c_str());
  }
}

unsigned char SkipBlanksAndNewlines(EngineState& s) {
  const char* p = s.script.bytes.data();
  int32_t c = s.script.cursor;
  while (p[c] == ' ' || p[c] == '\t' || p[c] == '\n') ++c;
  s.script.cursor = c;
  return static_cast<unsigned char>(p[c]);
}

// Steps over the comma and the blanks around it, and returns the first byte of the next argument.
unsigned char ExpectComma(EngineState& s) {
  if (SkipBlanks(s) != ',') FatalErrorf(s, "構文エラー", "コンマが必要なところにコンマが有りません。");
  ++s.script.cursor;
  return SkipBlanks(s);
}

// Only looks: blanks are skipped but the comma stays, so a caller can test for an optional
// argument and then call ExpectComma.
bool NextIsComma(EngineState& s) { return SkipBlanks(s) == ','; }

namespace {

// Word bytes: 1 a digit, 2 a lower-case letter or '_', 4 an upper-case letter, 0 anything else.
struct WordBytes {
  unsigned char kind[256] = {};
  constexpr WordBytes() {
    for (int c = '0'; c <= '9'; ++c) kind[c] = 1;
    for (int c = 'a'; c <= 'z'; ++c) kind[c] = 2;
    kind[static_cast<unsigned char>('_')] = 2;
    for (int c = 'A'; c <= 'Z'; ++c) kind[c] = 4;
  }
};
constexpr WordBytes kWordBytes;

}  // namespace

// Reads a lower-cased word and returns the byte that follows it after blanks. `Wait10 ,5` gives
// `wait10` and returns the comma. Bytes of two-byte characters from 0x80 up have kind 0 and end a
// word.
unsigned char ReadWord(EngineState& s, std::string& out) {
  SkipBlanks(s);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.script.bytes.data());
  int32_t start = s.script.cursor;
  int32_t c = start;
  unsigned char seen = 0;  // the kinds met, or-ed together
  // Kind 1 is a digit, which may continue a word but not start one. At `10` the word is empty and
  // the cursor stays on the 1.
  if (kWordBytes.kind[p[c]] > 1) {
    unsigned char k;
    while ((k = kWordBytes.kind[p[c]]) != 0) {
      seen |= k;
      ++c;
    }
  }
  int32_t length = c - start;
  if (length > kMaxWordLength) {
    out.assign(reinterpret_cast<const char*>(p) + start, static_cast<size_t>(kMaxWordLength + 1));
    out = LowerAscii(std::move(out));
    s.script.cursor = start + kMaxWordLength + 1;
    FatalErrorf(s, "命令エラー", "長すぎるトークンです:%s", out.c_str());
  }
  out.clear();
  out.append(reinterpret_cast<const char*>(p) + start, static_cast<size_t>(length));
  // The conversion is skipped for words without a capital letter.
  if (seen & 4) out = LowerAscii(std::move(out));
  s.script.cursor = c;
  return SkipBlanks(s);
}

// Reads `*name`, or a string expression whose value starts with `*`, and returns the name without
// the star. At a given script position the first read of `*name` only marks the place, the second
// stores the word, and later ones copy it and jump to the stored end.
void ReadLabelName(EngineState& s, std::string& out) {
  ScriptBuffer& b = s.script;
  StatementCache& cache = b.cache;
  // Cleared before anything else, so that JumpToLabel cannot act on a hint left by an earlier
  // name.
  cache.label_hint = StatementCache::kNoHint;
  // A `*name` is kept in the statement cache (a name from a string expression depends on
  // variables). JumpToLabel finds the label of a kept name through label_hint.
  const bool cacheable = b.term_nesting == 0 && !cache.recording_on;
  const int32_t start = b.cursor;
  const CacheSlot* slot = cacheable ? FindCached(cache, start, CacheKind::LabelName) : nullptr;
  if (slot && slot->end >= 0) {
    out = cache.words[static_cast<size_t>(slot->a)].text;
    b.cursor = slot->end;
    cache.label_hint = CacheSlotIndex(start, CacheKind::LabelName);
    return;
  }
  const bool seen = slot != nullptr;
  unsigned char c = SkipBlanks(s);
  if (c == '"' || c == '$') {
    std::string value;
    ReadStringExpression(s, value);
    if (value.empty() || value[0] != '*')
      FatalErrorf(s, "実行時エラー",
                  "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。");
    // The name keeps its case here; FindLabel lower-cases it when needed.
    out.assign(value, 1, std::string::npos);
    return;
  }
  if (c == '*') {
    ++s.script.cursor;
    ReadWord(s, out);
    if (!cacheable) return;
    if (!seen) return MarkSeenOnce(cache, start, CacheKind::LabelName);
    // Without a slot nothing is kept, but `out` is complete either way.
    if (CacheSlot* entry = StoreSlot(cache, start, b.cursor, CacheKind::LabelName)) {
      entry->a = KeepWord(cache, out);
      // -1 means not looked up yet; the first JumpToLabel through the hint fills in the label's
      // index.
      entry->b = -1;
      cache.label_hint = CacheSlotIndex(start, CacheKind::LabelName);
    }
    return;
  }
  FatalErrorf(s, "構文エラー", "ラベル名が来るべきところにラベル名が来ませんでした。");
}

void ReadStringTerm(EngineState& s, std::string& out) { ReadStringTermInto(s, out); }

// Joins terms with `+`. The limit applies to the joined length and is tested before each append.
void ReadStringExpression(EngineState& s, std::string& out) {
  ReadStringTermInto(s, out);
  if (At(s) != '+') return;
  std::string term;
  while (At(s) == '+') {
    ++s.script.cursor;
    ReadStringTermInto(s, term);
    if (out.size() + term.size() > static_cast<size_t>(kMaxStringLength))
      FatalErrorf(s, "エラー", "文字列が長すぎます。");
    out += term;
  }
}

// Six hex digits, the leftmost weighing most: `00010a` gives 1 * 256 + 10 = 266. The largest
// value, 0xFFFFFF, fits an int32_t.
int32_t ParseColour(EngineState& s, const char* text) {
  int32_t value = 0;
  for (int i = 0; i < 6; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int d;
    if (b >= '0' && b <= '9') d = b - '0';
    else if (b >= 'a' && b <= 'f') d = b - 'a' + 10;
    else if (b >= 'A' && b <= 'F') d = b - 'A' + 10;
    else
      FatalErrorf(s, "構文エラー", "カラー指定が間違っています。HTMLと同じ形式（例：#75fe1b）で指定してください。");
    value = value * 16 + d;
  }
  return value;
}

// The `#` form is recognised only right at the cursor, so leading blanks must already be skipped;
// otherwise a string expression is read.
int32_t ReadColour(EngineState& s) {
  if (At(s) == '#') {
    // The six digits are tested one by one, so a NUL or line end stops the parse before
    // anything past the buffer's terminator is read.
    int32_t v = ParseColour(s, s.script.bytes.data() + s.script.cursor + 1);
    s.script.cursor += 7;
    return v;
  }
  std::string text;
  ReadStringExpression(s, text);
  // Pads short text so that six bytes follow the first one. The added zeros are not hex digits, so
  // such text is fatal in ParseColour.
  text.resize(std::max<size_t>(text.size(), 7), '\0');
  return ParseColour(s, text.c_str() + 1);
}

// Leaves `position` at the first byte that is not a digit. With no digit there, it does not move
// and the result is 0.
int32_t ReadDigitsAt(EngineState& s, const std::string& text, size_t& position) {
  std::string digits;
  while (position < text.size() && IsDigit(static_cast<unsigned char>(text[position]))) {
    digits.push_back(text[position++]);
    if (static_cast<int32_t>(digits.size()) > kMaxDigits)
      FatalErrorf(s, "構文エラー", "数字が長すぎます。:%s", digits.c_str());
  }
  return DecimalValue(digits.c_str());
}

// Accepts leading blanks and a single sign, and stops at the first other byte; text without digits
// gives 0.
int32_t DecimalValue(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = (*p++ == '-');
  // Unsigned, so that long numbers wrap modulo 2^32 instead of overflowing a signed type:
  // `4294967297` gives 1.
  uint32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10u + static_cast<uint32_t>(*p++ - '0');
  if (negative) v = 0u - v;
  return static_cast<int32_t>(v);
}
