#pragma once
// CallStack: 1000 signed 32-bit entries shared by every call-type feature and by for loops.
// A call frame is one entry (the cursor to resume at, >= 0); a loop frame is four entries
// (variable number, end value, step, minus the body offset - negative, marking the frame).
#include <cstdint>
#include <string>

struct EngineState;

constexpr int32_t kCallStackSize = 1000;
constexpr int32_t kLoopFrameEntries = 4;

struct CallStack {
  int32_t entries[kCallStackSize] = {};
  int32_t depth = 0;
};

// The right-click subroutine as `return` sees it: the system menu sets it when a wait calls the
// subroutine, and `return` repeats the interrupted wait. (The textgosub depth that `return` also
// reads lives in TextgosubState.)
struct SubroutineState {
  int32_t right_click_pending = 0;  // the right-click subroutine was called from a wait
  int32_t last_wait = 0;            // the wait it interrupted: 0 click wait, 1 page wait
};

struct LoopFrame {
  int32_t variable = 0;
  int32_t end = 0;
  int32_t step = 0;
  int32_t body_offset = 0;  // where the loop body starts
};

// Ends with the stack error and the given message (UTF-8) unless `entries` more entries fit.
void EnsureCallStackRoom(EngineState& s, int32_t entries, const char* overflow_message_utf8);
// Pushes a call frame: the offset execution resumes at when the routine returns.
void PushCallFrame(EngineState& s, int32_t resume_offset, const char* overflow_message_utf8);
// Pushes the cursor as a call frame and jumps to the label (gosub and every routine call).
void CallLabel(EngineState& s, const std::string& label, const char* overflow_message_utf8);

// Pops the top entry as `return` does and moves the cursor there. A loop frame on top, an empty
// stack, and the end of the text subroutine are handled as `return` describes.
void ReturnFromCall(EngineState& s);
// Removes the whole top frame, whatever its kind (four entries for a loop frame).
void DropTopFrame(EngineState& s);

// A loop frame is on top: at least four entries, the top one negative, a valid variable number.
bool TopIsLoopFrame(const EngineState& s);
LoopFrame TopLoopFrame(const EngineState& s);
void PushLoopFrame(EngineState& s, const LoopFrame& frame);
void PopLoopFrame(EngineState& s);
