// itoa, itoa2, atoi, len, mid, cmp, split, splitnum.
#include <algorithm>
#include <cstdio>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

std::string DecimalText(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

void cmd_itoa(EngineState& s) {
  int32_t n = ReadStrVarTarget(s, "itoaの第一引数は文字変数です。");
  ExpectComma(s);
  s.vars.str[n] = DecimalText(ReadExpression(s));
}

// The decimal text in full-width Shift_JIS characters: "－" and "０" ... "９".
void cmd_itoa2(EngineState& s) {
  int32_t n = ReadStrVarTarget(s, "itoaの第一引数は文字変数です。");
  ExpectComma(s);
  std::string wide;
  for (char c : DecimalText(ReadExpression(s))) {
    if (c == '-') {
      wide += "\x81\x7c";
    } else {
      wide += '\x82';
      wide += static_cast<char>(0x4f + (c - '0'));
    }
  }
  s.vars.str[n] = std::move(wide);
}

void cmd_atoi(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "atoiの第一引数は数字変数です。");
  ExpectComma(s);
  std::string text;
  ReadStringExpression(s, text);
  s.vars.num[n] = DecimalValue(text.c_str());
}

void cmd_len(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "lenの第一引数は数字変数です。");
  ExpectComma(s);
  std::string text;
  ReadStringExpression(s, text);
  s.vars.num[n] = static_cast<int32_t>(text.size());
}

// Byte positions: the result is the part of [start, start + count) that lies inside the string,
// so a two-byte character can be cut in half. A start before the first byte counts the missing
// bytes against count, as the end of the string does on the other side.
void cmd_mid(EngineState& s) {
  int32_t n = ReadStrVarTarget(s, "midの第一引数は文字変数です。");
  ExpectComma(s);
  std::string text;
  ReadStringExpression(s, text);
  ExpectComma(s);
  int64_t start = ReadExpression(s);
  ExpectComma(s);
  int64_t count = ReadExpression(s);
  int64_t length = static_cast<int64_t>(text.size());
  int64_t first = std::clamp<int64_t>(start, 0, length);
  int64_t last = std::clamp<int64_t>(start + count, first, length);
  s.vars.str[n] = text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

void cmd_cmp(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "cmpの第一引数は数字変数です。");
  ExpectComma(s);
  std::string a, b;
  ReadStringExpression(s, a);
  ExpectComma(s);
  ReadStringExpression(s, b);
  // Byte by byte as unsigned values; a prefix sorts first.
  int c = a.compare(b);
  s.vars.num[n] = c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The next piece of source from position p up to the separator byte; a two-byte character is
// taken whole and never compared with the separator.
std::string NextPiece(const std::string& source, size_t& p, char separator) {
  std::string piece;
  while (p < source.size()) {
    unsigned char b = static_cast<unsigned char>(source[p]);
    if (IsSjisLeadByte(b)) {
      piece += source[p++];
      if (p < source.size()) piece += source[p++];
      continue;
    }
    if (source[p] == separator) {
      ++p;
      break;
    }
    piece += source[p++];
  }
  return piece;
}

void SplitInto(EngineState& s, bool with_number) {
  std::string source, separator;
  ReadStringExpression(s, source);
  ExpectComma(s);
  ReadStringExpression(s, separator);
  if (separator.size() != 1) FatalErrorf(s, "エラー", "splitの分割文字は一文字です");
  if (with_number) {
    ExpectComma(s);
    ReadExpression(s);  // read for its syntax; the value has no effect
  }
  ExpectComma(s);
  size_t p = 0;
  for (;;) {
    unsigned char kind = SkipBlanks(s);
    std::string piece = NextPiece(source, p, separator[0]);
    if (kind != '$' && kind != '%')
      FatalErrorf(s, "エラー", "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）");
    // Both kinds are range-checked with the numeric message.
    int32_t n = ReadNumVarNumber(s);
    if (kind == '$')
      s.vars.str[n] = std::move(piece);
    else
      s.vars.num[n] = DecimalValue(piece.c_str());
    if (SkipBlanks(s) != ',') return;
    ++s.script.cursor;
  }
}

void cmd_split(EngineState& s) { SplitInto(s, false); }
void cmd_splitnum(EngineState& s) { SplitInto(s, true); }

}  // namespace

void RegisterStringCommands(CommandTable& t) {
  BindCommand(t, "itoa", cmd_itoa);
  BindCommand(t, "itoa2", cmd_itoa2);
  BindCommand(t, "atoi", cmd_atoi);
  BindCommand(t, "len", cmd_len);
  BindCommand(t, "mid", cmd_mid);
  BindCommand(t, "cmp", cmd_cmp);
  BindCommand(t, "split", cmd_split);
  BindCommand(t, "splitnum", cmd_splitnum);
}
