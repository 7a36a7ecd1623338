#pragma once
// The service work beside the main thread (ducking the music under a voice, starting the loop
// part of loopbgm) and the 30 ms housekeeping of the main window's timer.
#include <cstdint>

struct EngineState;

// One pass of the service work at clock reading now; returns the milliseconds until the next
// (5 while it has work, else 50). Called with the sound lock held.
int32_t RunSoundServicePass(EngineState& s, uint32_t now);
// The timer's housekeeping: finished channels 0-197 are freed, a finished mv voice gives the
// music back.
void RunSoundHousekeeping(EngineState& s);
