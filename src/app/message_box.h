#pragma once
// MessageBoxA of the main window. While the real window is shown the box is drawn by the engine
// inside the window (so it shows in full-screen mode too, and the window keeps painting and
// answering signals); otherwise the back end shows it (headless: the scripted answers).
#include <cstdint>
#include <string>

struct EngineState;

// Texts in Shift_JIS; style and answer as the back end's MessageBox.
int32_t ShowMessageBox(EngineState& s, const std::string& text_sjis, const std::string& caption_sjis, int32_t style);
