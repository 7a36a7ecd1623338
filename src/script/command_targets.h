#pragma once
// The variable a command stores into, named by its first argument. The kind is checked before
// anything else: a wrong kind ends with the command's own message (UTF-8 literals, caption
// "構文エラー" unless given), a number outside 0 ... 4095 with the standard range message.
#include <cstdint>

struct EngineState;

// Checks the kind of the argument at the cursor ('%' numeric, '$' string, '?' array) before
// anything else is read; a wrong kind ends with the command's message. The cursor is left on the
// kind byte.
void ExpectTargetKind(EngineState& s, char kind, const char* wrong_kind_utf8, const char* caption_utf8 = "構文エラー");

int32_t ReadNumVarTarget(EngineState& s, const char* wrong_kind_utf8, const char* caption_utf8 = "構文エラー");
int32_t ReadStrVarTarget(EngineState& s, const char* wrong_kind_utf8, const char* caption_utf8 = "構文エラー");
// As ReadNumVarTarget / ReadStrVarTarget, but the number after '%' or '$' is a whole expression
// (getversion, date, time, getini, getreg).
int32_t ReadNumVarTargetExpression(EngineState& s, const char* wrong_kind_utf8);
int32_t ReadStrVarTargetExpression(EngineState& s, const char* wrong_kind_utf8);
