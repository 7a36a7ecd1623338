#pragma once
struct EngineState;

// A request to close the main window (close box, the end item, MorvSystemCall "close"): asks
// for confirmation with the close texts; on Yes ends the program (exit status 0). Returns when
// the answer was No.
void CloseMainWindow(EngineState& s);
