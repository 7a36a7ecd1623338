/*
 * Each reader first insists on the kind byte, then hands the cursor, still on that byte, to the
 * code that reads the number. A wrong kind or a number out of range ends in a fatal error, so a
 * number that is returned can index the variable arrays directly.
 */
#include "script/command_targets.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/expression.h"
#include "script/scanner.h"

void ExpectTargetKind(EngineState& s, char kind, const char* wrong_kind_utf8, const char* caption_utf8) {
  if (SkipBlanks(s) != static_cast<unsigned char>(kind)) FatalError(s, Sjis(caption_utf8), Sjis(wrong_kind_utf8));
}

int32_t ReadNumVarTarget(EngineState& s, const char* wrong_kind_utf8, const char* caption_utf8) {
  ExpectTargetKind(s, '%', wrong_kind_utf8, caption_utf8);
  return ReadNumVarNumber(s);
}

int32_t ReadStrVarTarget(EngineState& s, const char* wrong_kind_utf8, const char* caption_utf8) {
  ExpectTargetKind(s, '$', wrong_kind_utf8, caption_utf8);
  return ReadStrVarNumber(s);
}

int32_t ReadNumVarTargetExpression(EngineState& s, const char* wrong_kind_utf8) {
  ExpectTargetKind(s, '%', wrong_kind_utf8);
  // ReadExpression does not expect the '%', so it is stepped over here; ReadNumVarNumber does that
  // itself. "%1+2" gives 3 here, while ReadNumVarTarget would give 1 and leave the cursor on the
  // '+'.
  ++s.script.cursor;
  int32_t n = ReadExpression(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "変数番号が範囲外をさしています。");
  return n;
}

int32_t ReadStrVarTargetExpression(EngineState& s, const char* wrong_kind_utf8) {
  ExpectTargetKind(s, '$', wrong_kind_utf8);
  ++s.script.cursor;
  int32_t n = ReadExpression(s);
  if (n < 0 || n >= kVariableCount) FatalErrorf(s, "エラー", "文字列変数番号が範囲外です。");
  return n;
}
