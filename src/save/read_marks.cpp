/*
 * Tests and sets one bit per script offset; in read-skip mode, a statement whose bit is still
 * clear ends skipping.
 */
#include "save/read_marks.h"

#include "app/engine_state.h"

namespace {

bool InBitmap(const ReadMarks& marks, int32_t offset) {
  return offset >= 0 && static_cast<size_t>(offset / 8) < marks.bits.size();
}

}  // namespace

bool IsScriptOffsetRead(const ReadMarks& marks, int32_t offset) {
  if (!InBitmap(marks, offset)) return false;
  return (marks.bits[static_cast<size_t>(offset / 8)] & (1u << (offset % 8))) != 0;
}

void NoteStatementRead(EngineState& s, int32_t offset) {
  ReadMarks& marks = s.read_marks;
  if (marks.bits.empty()) return;
  if (s.waits.read_skip_only) {
    marks.current_read = IsScriptOffsetRead(marks, offset) ? 1 : 0;
    if (!marks.current_read) s.waits.skip_mode = 0;
  }
  // Set only after the test above, which would otherwise find this statement read. Offset 19 is
  // bit 3 of byte 2.
  if (InBitmap(marks, offset)) marks.bits[static_cast<size_t>(offset / 8)] |= static_cast<uint8_t>(1u << (offset % 8));
}
