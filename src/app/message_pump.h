#pragma once
// The three message pumps of every wait, and the one clock. Each pump removes at most one
// message and hands it to the window procedure.
#include <cstdint>

#include "platform/backend.h"

struct EngineState;

int32_t PumpMessage(EngineState& s);          // 1 if a message was dispatched, else 0
int32_t PumpMessageOrSleep(EngineState& s);   // as PumpMessage, but sleeps 5 ms before returning 0
int32_t SleepThenPumpMessage(EngineState& s); // sleeps 2 ms, then PumpMessage

uint32_t NowMs(EngineState& s);               // timeGetTime / GetTickCount
void SleepMs(EngineState& s, uint32_t ms);

// Removes the next message (back-end events are moved into the queue first) without dispatching
// it; false when there is none. The modal loops of menus and dialogs read their input this way.
bool TakeMessage(EngineState& s, PlatformMessage& out);
// Moves every due back-end event and the timer into the queue.
void FillMessageQueue(EngineState& s);
// PostMessage to the main window: queued behind pending messages, dispatched by a later pump.
void PostEngineMessage(EngineState& s, const PlatformMessage& message);
void PostMenuCommand(EngineState& s, int32_t id);
// Removes every pending message of a kind (PeekMessage with a filter and removal).
void RemovePendingMessages(EngineState& s, MessageKind kind);
// Starts or stops the 30 ms housekeeping timer.
void SetHousekeepingTimer(EngineState& s, bool on);
// The character a key press types (TranslateMessage), or 0: letters (upper case with Shift),
// digits, Space, Enter, Escape, Tab and Backspace; none while Ctrl or Alt is held.
int32_t TypedCharacter(int32_t vk, bool shift, bool ctrl_or_alt);
