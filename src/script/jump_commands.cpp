// Jumps: to labels, to `~` marks, by lines, through a table of labels; label existence.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/scanner.h"

namespace {

inline unsigned char ByteAt(const EngineState& s, int32_t offset) {
  return static_cast<unsigned char>(s.script.bytes[static_cast<size_t>(offset)]);
}

void cmd_goto(EngineState& s) {
  std::string label;
  ReadLabelName(s, label);
  JumpToLabel(s, label);
}

// The scans for `~` step over two-byte characters whole: 0x7E is also a valid second byte.
void cmd_jumpf(EngineState& s) {
  int32_t i = s.script.cursor;
  for (;;) {
    unsigned char b = ByteAt(s, i);
    if (b == 0) FatalErrorf(s, "エラー", "jumpf命令が~を見つけられませんでした。");
    if (b == '~') break;
    i += IsSjisLeadByte(b) && ByteAt(s, i + 1) != 0 ? 2 : 1;
  }
  s.script.cursor = i + 1;
}

// The last single-byte `~` in [line_start, limit], or -1. A line feed is never part of a
// two-byte character, so reading each line from its start finds the character boundaries.
int32_t LastMarkInLine(const EngineState& s, int32_t line_start, int32_t limit) {
  int32_t found = -1;
  for (int32_t i = line_start; i <= limit;) {
    unsigned char b = ByteAt(s, i);
    if (b == '~') found = i;
    i += IsSjisLeadByte(b) && i + 1 <= limit && ByteAt(s, i + 1) != '\n' ? 2 : 1;
  }
  return found;
}

void cmd_jumpb(EngineState& s) {
  int32_t limit = s.script.cursor;
  for (;;) {
    int32_t line_start = limit;
    while (line_start > 0 && ByteAt(s, line_start - 1) != '\n') --line_start;
    int32_t mark = LastMarkInLine(s, line_start, limit);
    if (mark >= 0) {
      s.script.cursor = mark + 1;
      return;
    }
    if (line_start == 0) FatalErrorf(s, "エラー", "jumpb命令が~を見つけられませんでした。");
    limit = line_start - 1;
  }
}

[[noreturn]] void SkipOutOfRange(EngineState& s) {
  FatalErrorf(s, "構文エラー", "SKIPがスクリプトの範囲を飛び出しました。");
}

void cmd_skip(EngineState& s) {
  int64_t n = ReadExpression(s);
  int32_t i = s.script.cursor;
  if (n > 0) {
    for (int64_t k = 0; k < n; ++k) {
      while (ByteAt(s, i) != '\n') {
        if (ByteAt(s, i) == 0) SkipOutOfRange(s);
        ++i;
      }
      ++i;
    }
  } else if (n < 0) {
    if (ByteAt(s, i) == '\n') --i;
    for (int64_t k = 0; k < 1 - n; ++k) {
      for (;;) {
        if (i <= 0) SkipOutOfRange(s);
        if (ByteAt(s, i) == '\n') break;
        --i;
      }
      --i;  // just before the line feed
    }
    ++i;
  }
  s.script.cursor = i;
}

void cmd_tablegoto(EngineState& s) {
  int32_t n = ReadExpression(s);
  ExpectComma(s);
  std::string label;
  for (int32_t k = 0; k < n; ++k) {
    ReadLabelName(s, label);
    ExpectComma(s);
  }
  ReadLabelName(s, label);
  JumpToLabel(s, label);
}

void cmd_labelexist(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "labelexistの第一引数は数字変数です。", "エラー");
  ExpectComma(s);
  std::string label;
  ReadLabelName(s, label);
  s.vars.num[n] = FindLabel(s, label) >= 0 ? 1 : 0;
}

}  // namespace

void RegisterJumpCommands(CommandTable& t) {
  BindCommand(t, "goto", cmd_goto);
  BindCommand(t, "jumpf", cmd_jumpf);
  BindCommand(t, "jumpb", cmd_jumpb);
  BindCommand(t, "skip", cmd_skip);
  BindCommand(t, "tablegoto", cmd_tablegoto);
  BindCommand(t, "labelexist", cmd_labelexist);
}
