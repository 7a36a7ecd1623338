/*
 * Keeps return offsets and for-loop frames on one shared stack. Calls push the cursor and jump;
 * return pops one entry and resumes there. The sign of the top entry tells the two kinds apart, so
 * call entries must be zero or more and a loop frame must end in a negative one.
 */
#include "script/call_stack.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "script/labels.h"
#include "text/display_text.h"

void EnsureCallStackRoom(EngineState& s, int32_t entries, const char* overflow_message_utf8) {
  // With one entry asked for, depth 999 passes and depth 1000 is an error.
  if (s.calls.depth > kCallStackSize - entries) FatalErrorf(s, "スタックエラー", "%s", Sjis(overflow_message_utf8).c_str());
}

void PushCallFrame(EngineState& s, int32_t resume_offset, const char* overflow_message_utf8) {
  EnsureCallStackRoom(s, 1, overflow_message_utf8);
  s.calls.entries[s.calls.depth++] = resume_offset;
}

void CallLabel(EngineState& s, const std::string& label, const char* overflow_message_utf8) {
  // The cursor is saved before the jump moves it.
  PushCallFrame(s, s.script.cursor, overflow_message_utf8);
  JumpToLabel(s, label);
}

void ReturnFromCall(EngineState& s) {
  CallStack& c = s.calls;
  if (c.depth <= 0) FatalErrorf(s, "スタックエラー", "returnとgosub文が正しく対応していません。");
  int32_t entry = c.entries[--c.depth];
  // Compared after the pop: the text subroutine is over once the depth is back at the recorded
  // one.
  if (c.depth == s.textgosub.textgosub_depth) s.textgosub.in_textgosub = 0;
  // A negative entry is the top of a loop frame, not an offset to resume at.
  if (entry < 0)
    FatalErrorf(s, "スタックエラー",
                "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。");
  s.script.cursor = entry;
  if (s.subroutines.right_click_pending) {
    // The right-click subroutine ended a click or page wait early: the wait is shown again.
    s.subroutines.right_click_pending = 0;
    RepeatInterruptedWait(s, s.subroutines.last_wait);
  }
}

void DropTopFrame(EngineState& s) {
  if (s.calls.depth <= 0) return;
  if (TopIsLoopFrame(s)) PopLoopFrame(s);
  else --s.calls.depth;
}

bool TopIsLoopFrame(const EngineState& s) {
  const CallStack& c = s.calls;
  if (c.depth < kLoopFrameEntries || c.entries[c.depth - 1] >= 0) return false;
  int32_t variable = c.entries[c.depth - kLoopFrameEntries];
  // The sign alone is not enough: the lowest of the four entries must also be a valid variable
  // number.
  return variable >= 0 && variable < kVariableCount;
}

LoopFrame TopLoopFrame(const EngineState& s) {
  const int32_t* top = s.calls.entries + s.calls.depth - kLoopFrameEntries;
  // Negated in unsigned arithmetic: a stack read from a save file may hold any value.
  return {top[0], top[1], top[2], static_cast<int32_t>(0u - static_cast<uint32_t>(top[3]))};
}

// Does not check for room; EnsureCallStackRoom with kLoopFrameEntries has to come first.
void PushLoopFrame(EngineState& s, const LoopFrame& frame) {
  int32_t* top = s.calls.entries + s.calls.depth;
  top[0] = frame.variable;
  top[1] = frame.end;
  top[2] = frame.step;
  // The offset must be above 0, because a stored 0 would read as a call frame.
  top[3] = -frame.body_offset;
  s.calls.depth += kLoopFrameEntries;
}

void PopLoopFrame(EngineState& s) { s.calls.depth -= kLoopFrameEntries; }
