// Conditional lines: if and notif with comparisons, fchk and lchk, joined by & or |.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"
#include "text/name_logs.h"

namespace {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

[[noreturn]] void ConditionError(EngineState& s) { FatalErrorf(s, "エラー", "if条件式が間違っています。"); }

// Looks one byte past the operator's first byte to prefer the two-byte spellings, then moves the
// cursor past what it took. "=" and "==" mean the same, and so do "!=" and "<>"; a "!" without "="
// is an error.
Comparison ReadComparison(EngineState& s) {
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  unsigned char c = SkipBlanks(s);
  char next = p[cur + 1];
  Comparison op;
  int length = 1;
  switch (c) {
    case '=':
      op = Comparison::Equal;
      if (next == '=') length = 2;
      break;
    case '!':
      if (next != '=') ConditionError(s);
      op = Comparison::NotEqual;
      length = 2;
      break;
    case '<':
      op = Comparison::Less;
      if (next == '=') op = Comparison::LessOrEqual, length = 2;
      else if (next == '>') op = Comparison::NotEqual, length = 2;
      break;
    case '>':
      op = Comparison::Greater;
      if (next == '=') op = Comparison::GreaterOrEqual, length = 2;
      break;
    default:
      ConditionError(s);
  }
  cur += length;
  return op;
}

template <class T>
bool Compare(const T& left, Comparison op, const T& right) {
  switch (op) {
    case Comparison::Equal: return left == right;
    case Comparison::NotEqual: return left != right;
    case Comparison::Less: return left < right;
    case Comparison::LessOrEqual: return left <= right;
    case Comparison::Greater: return left > right;
    case Comparison::GreaterOrEqual: return left >= right;
  }
  return false;
}

// One condition: fchk string, lchk label, or a comparison of two strings or two numbers.
// Strings compare as unsigned bytes (std::string's comparison does that).
bool ReadCondition(EngineState& s) {
  unsigned char c = SkipBlanks(s);
  // The first byte alone decides how the condition is read. A left operand that begins with f or l
  // must therefore be fchk or lchk; a numeric alias with such a name ends in the condition error.
  if (c == 'f' || c == 'l') {
    std::string word;
    ReadWord(s, word);
    if (word == "fchk") {
      if (s.run.define_mode) FatalErrorf(s, "エラー", "fchk条件式は、定義ブロックでは使えません。");
      std::string name;
      ReadStringExpression(s, name);
      return NameLogged(s.logs.file_log, name);
    }
    if (word == "lchk") {
      if (s.run.define_mode) FatalErrorf(s, "エラー", "lchk条件式は、定義ブロックでは使えません。");
      std::string label;
      ReadLabelName(s, label);
      return NameLogged(s.logs.label_log, label);
    }
    ConditionError(s);
  }
  // The left side fixes the type: after a string the right side is read as a string too, so a
  // string is never compared with a number.
  if (c == '"' || c == '$') {
    std::string left, right;
    ReadStringExpression(s, left);
    Comparison op = ReadComparison(s);
    ReadStringExpression(s, right);
    return Compare(left, op, right);
  }
  // Either side may be a whole expression, since ReadExpression stops at a byte that cannot
  // continue one, here the comparison operator. With variable 1 holding 4, "%1+2>5" compares 6
  // with 5.
  int32_t left = ReadExpression(s);
  Comparison op = ReadComparison(s);
  int32_t right = ReadExpression(s);
  return Compare(left, op, right);
}

enum class Connective { None, And, Or };

// Goes past the line feed, so that reading resumes on the next line. At the end of the script it
// stays on the terminating zero.
void SkipRestOfLine(EngineState& s) {
  const char* p = s.script.bytes.data();
  int32_t& cur = s.script.cursor;
  while (p[cur] != '\n' && p[cur] != '\0') ++cur;
  if (p[cur] == '\n') ++cur;
}

// A condition is satisfied when it holds for if and fails for notif. With &, the first
// unsatisfied condition ends the line at once; with |, every condition is read.
void RunConditionalLine(EngineState& s, bool negate) {
  Connective kind = Connective::None;
  bool any_satisfied = false;
  for (;;) {
    // For notif negate is true, so a condition that fails gives false != true and counts as
    // satisfied.
    bool satisfied = ReadCondition(s) != negate;
    // From the second condition on, the connective is already known, so the line can end before
    // anything after this condition is read.
    if (kind == Connective::And && !satisfied) return SkipRestOfLine(s);
    any_satisfied = any_satisfied || satisfied;
    unsigned char c = SkipBlanks(s);
    Connective next = c == '&' ? Connective::And : c == '|' ? Connective::Or : Connective::None;
    if (next == Connective::None) {
      // With & every condition read was satisfied; with | (or alone) one is enough.
      if (!any_satisfied) SkipRestOfLine(s);
      return;
    }
    // Mixing is reported only when reading gets this far: "a & b | c" with a unsatisfied is
    // skipped at the first & and raises no error.
    if (kind != Connective::None && next != kind) FatalErrorf(s, "エラー", "&と|は混在させないでください。");
    kind = next;
    // Covers the first condition, whose connective was still unknown when it was read.
    if (kind == Connective::And && !satisfied) return SkipRestOfLine(s);
    int32_t& cur = s.script.cursor;
    ++cur;
    // A doubled "&&" or "||" is accepted as the single form.
    if (static_cast<unsigned char>(s.script.bytes[cur]) == c) ++cur;
  }
}

void cmd_if(EngineState& s) { RunConditionalLine(s, false); }
void cmd_notif(EngineState& s) { RunConditionalLine(s, true); }

}  // namespace

void RegisterConditionCommands(CommandTable& t) {
  BindCommand(t, "if", cmd_if);
  BindCommand(t, "notif", cmd_notif);
}
