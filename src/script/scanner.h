#pragma once
// Scanner routines: every command reads its own arguments straight out of the script buffer at
// ScriptCursor. Each routine skips the blanks it allows, reads one item and leaves the cursor on
// the first byte it did not consume. Every malformed item is a FatalError.
#include <cstdint>
#include <string>

#include "app/engine_state.h"

constexpr int32_t kMaxWordLength = 254;
constexpr int32_t kMaxStringLength = 8190;
constexpr int32_t kMaxDigits = 18;
// Terms nest through [...], %%..., array indices, $-numbers and string conditions; a line
// nested deeper than any script needs ends in an error instead of exhausting the stack.
constexpr int32_t kMaxTermNesting = 256;

// Counts one level of term nesting for as long as it lives (also when an error unwinds it).
struct TermNesting {
  ScriptBuffer& b;
  TermNesting(EngineState& s, const char* caption_utf8, const char* message_utf8);
  ~TermNesting() { --b.term_nesting; }
  TermNesting(const TermNesting&) = delete;
  TermNesting& operator=(const TermNesting&) = delete;
};

// Inline: every argument reader starts with it.
inline unsigned char SkipBlanks(EngineState& s) {
  const char* p = s.script.bytes.data();
  int32_t c = s.script.cursor;
  while (p[c] == ' ' || p[c] == '\t') ++c;
  s.script.cursor = c;
  return static_cast<unsigned char>(p[c]);
}
unsigned char SkipBlanksAndNewlines(EngineState& s);
unsigned char ExpectComma(EngineState& s);
// A word (letters, digits, '_', not starting with a digit), lower-cased; may be empty.
unsigned char ReadWord(EngineState& s, std::string& out);
// `*name` (lower-cased word) or a string expression whose value starts with '*' (kept as is).
void ReadLabelName(EngineState& s, std::string& out);
void ReadStringTerm(EngineState& s, std::string& out);
void ReadStringExpression(EngineState& s, std::string& out);
int32_t ReadColour(EngineState& s);
int32_t ParseColour(EngineState& s, const char* text);
int32_t ReadDigitsAt(EngineState& s, const std::string& text, size_t& position);

// Skips blanks and reports whether an optional trailing argument follows (a comma).
bool NextIsComma(EngineState& s);
// The decimal reading rule: leading blanks and line ends, optional sign, digits; none gives 0.
int32_t DecimalValue(const char* text);
