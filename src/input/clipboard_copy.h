#pragma once
// Copying text of the game to the clipboard.
struct EngineState;

// The current history page followed by a line feed, as text (Shift+C in a button wait).
void CopyHistoryPageToClipboard(EngineState& s);
