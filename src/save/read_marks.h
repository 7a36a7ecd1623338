#pragma once
// The read marks: one bit for each byte of the script, set once a statement starting there has
// run. Read-skip mode (kidokumode) uses them to stop skipping at text the player has not seen.
// The bitmap exists from kidokuskip on and is kept in "kidoku.dat" by the global files; until
// then it is empty, nothing counts as read and nothing is marked.
#include <cstdint>
#include <vector>

struct EngineState;

struct ReadMarks {
  std::vector<uint8_t> bits;  // bit k of byte i marks script offset 8 i + k; lives for the process
  int32_t current_read = 0;   // read-skip mode: the statement being run had been read before
};

// Whether the statement at that script offset has run before (false outside the bitmap).
bool IsScriptOffsetRead(const ReadMarks& marks, int32_t offset);

// Before each statement (offset: where it starts): with read-skip mode on, notes whether it was
// read before, and a statement not read before ends skip mode; then it is marked as read.
void NoteStatementRead(EngineState& s, int32_t offset);
