#pragma once
// The history view: the committed pages shown again in the text window, newest first.
#include <cstdint>

struct EngineState;

// Opens the view on the newest page; returns 1 after it was shown and closed, 0 when there was
// nothing to show (no committed page).
int32_t OpenHistoryView(EngineState& s);
